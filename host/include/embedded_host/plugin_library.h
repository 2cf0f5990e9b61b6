// A plug-in library file loaded at run time, and the call of its entry point.
#ifndef LEVELWISE_EMBEDDED_HOST_PLUGIN_LIBRARY_H
#define LEVELWISE_EMBEDDED_HOST_PLUGIN_LIBRARY_H

#include <string>

#include "avisynth.h"

namespace embedded_host {

// Unloads the library when destroyed: every clip it made must be gone by then.
class PluginLibrary {
 public:
  // Throws std::runtime_error naming the file when it cannot be loaded or has
  // no AvisynthPluginInit3.
  explicit PluginLibrary(const std::string& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Calls AvisynthPluginInit3 with the host's linkage table; returns the
  // plug-in's description.
  const char* Initialise(IScriptEnvironment& env) const;

 private:
  using InitFunction = const char*(__stdcall*)(IScriptEnvironment*, const AVS_Linkage* const);
  void* handle_ = nullptr;
  InitFunction init_ = nullptr;
};

}  // namespace embedded_host

#endif
