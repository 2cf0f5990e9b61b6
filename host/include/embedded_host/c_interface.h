// The embedded host's C interface: the host functions a C-interface plug-in
// calls, served over the host's own frames, clips, values and errors.
//
// A C plug-in looks its host functions up by name among the modules loaded in
// the process, so they are exported by a library of their own, the C module
// (target embedded_host_c_module: AviSynth.dll on Windows, libavisynth.so
// elsewhere), which forwards each call to the embedded host linked into the
// program. A program connects the two before it loads a C plug-in.
#ifndef LEVELWISE_EMBEDDED_HOST_C_INTERFACE_H
#define LEVELWISE_EMBEDDED_HOST_C_INTERFACE_H

#include <memory>

struct AVS_ScriptEnvironment;

namespace embedded_host {

struct CFunctionTable;
class ScriptEnvironment;

// The C module's one export besides the host functions: it takes the table
// its functions forward to.
using CModuleAttach = void (*)(const CFunctionTable* table);
inline constexpr char kCModuleAttachName[] = "embedded_host_attach";

// Hands the host's functions to a C module, found by linking it or by looking
// kCModuleAttachName up in it. Until a module is connected, PluginLibrary
// refuses to start a C plug-in.
void ConnectCModule(CModuleAttach attach);
bool CModuleConnected();

// An environment handle as the host hands one to a C plug-in's entry point:
// functions registered through it go into `env`. With `wide_values` they may
// receive the 64-bit value types 'd' and 'l' (an interface-12 host's promise
// to a plug-in started through avisynth_c_plugin_init2); without, such values
// are narrowed to 'f' and 'i' first.
class CEntryEnvironment {
 public:
  CEntryEnvironment(ScriptEnvironment& env, bool wide_values);
  ~CEntryEnvironment();
  CEntryEnvironment(const CEntryEnvironment&) = delete;
  CEntryEnvironment& operator=(const CEntryEnvironment&) = delete;

  AVS_ScriptEnvironment* get() const { return handle_.get(); }

 private:
  std::unique_ptr<AVS_ScriptEnvironment> handle_;
};

}  // namespace embedded_host

extern "C" void embedded_host_attach(const embedded_host::CFunctionTable* table);

#endif
