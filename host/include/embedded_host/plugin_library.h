// A plug-in library file loaded at run time, and the call of its entry point.
#ifndef LEVELWISE_EMBEDDED_HOST_PLUGIN_LIBRARY_H
#define LEVELWISE_EMBEDDED_HOST_PLUGIN_LIBRARY_H

#include <string>

namespace embedded_host {

class ScriptEnvironment;

// The entry points a host looks for, in the order it prefers them.
enum class PluginEntry {
  Cpp,     // AvisynthPluginInit3: the C++ interface
  C64Bit,  // avisynth_c_plugin_init2: the C interface, 64-bit values welcome (interface 11+)
  C,       // avisynth_c_plugin_init: the C interface
};

// Unloads the library when destroyed: every clip it made must be gone by then.
class PluginLibrary {
 public:
  // Throws std::runtime_error naming the file when it cannot be loaded or has
  // none of the entry points.
  explicit PluginLibrary(const std::string& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // The entry a host of the current interface version calls, as a real host
  // chooses: the C++ one whenever the library has it; otherwise an
  // interface-12 host tries avisynth_c_plugin_init2 first, which an
  // interface-10 host does not know. Throws std::runtime_error when the
  // library has no entry this host calls.
  PluginEntry Entry() const;

  // Calls that entry, with the host's linkage table or a C environment handle
  // for `env`; returns the plug-in's description. A C entry needs the C
  // module connected (c_interface.h), or this throws std::runtime_error.
  const char* Initialise(ScriptEnvironment& env) const;

 private:
  std::string path_;
  void* handle_ = nullptr;
  // The entry points' addresses, null where the library lacks one.
  void* cpp_init_ = nullptr;
  void* c_init2_ = nullptr;
  void* c_init_ = nullptr;
};

}  // namespace embedded_host

#endif
