#include "embedded_host/plugin_library.h"

#include <stdexcept>

#include "c_objects.h"
#include "embedded_host/c_interface.h"
#include "embedded_host/interface_version.h"
#include "embedded_host/script_environment.h"
#include "host_access.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace embedded_host {
namespace {

using CppEntry = const char*(__stdcall*)(IScriptEnvironment*, const AVS_Linkage* const);
using CEntry = const char*(AVSC_CC*)(AVS_ScriptEnvironment*);

#ifdef _WIN32
void* Open(const std::string& path) {
  return LoadLibraryA(path.c_str());
}
void* Symbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void Close(void* handle) {
  FreeLibrary(static_cast<HMODULE>(handle));
}
std::string LastError() {
  return "Windows error " + std::to_string(GetLastError());
}
#else
void* Open(const std::string& path) {
  // RTLD_NOW resolves every symbol at load, so a plug-in with an unresolved import fails here
  // rather than at a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded
  // afterwards.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* Symbol(void* handle, const char* name) {
  return dlsym(handle, name);
}
void Close(void* handle) {
  dlclose(handle);
}
std::string LastError() {
  // dlerror returns null when no error has been recorded since its last call.
  const char* text = dlerror();
  return text ? text : "unknown error";
}
#endif

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) : path_(path) {
  handle_ = Open(path);
  if (!handle_) throw std::runtime_error("cannot load plug-in " + path + ": " + LastError());
  cpp_init_ = Symbol(handle_, "AvisynthPluginInit3");
  c_init2_ = Symbol(handle_, "avisynth_c_plugin_init2");
  c_init_ = Symbol(handle_, "avisynth_c_plugin_init");
  if (!cpp_init_ && !c_init2_ && !c_init_) {
    // The handle is closed before throwing, because no destructor runs for an object whose
    // constructor throws.
    Close(handle_);
    throw std::runtime_error("plug-in " + path +
                             " has no AvisynthPluginInit3 or avisynth_c_plugin_init entry point");
  }
}

PluginLibrary::~PluginLibrary() {
  Close(handle_);
}

// Prefers the C++ entry, then the 64-bit C entry when the host presents interface 12 or higher,
// then the plain C entry.
PluginEntry PluginLibrary::Entry() const {
  if (cpp_init_) return PluginEntry::Cpp;
  // With only avisynth_c_plugin_init2 present and interface 10, control falls through to the throw
  // below.
  if (c_init2_ && InterfaceVersion() >= 12) return PluginEntry::C64Bit;
  if (c_init_) return PluginEntry::C;
  throw std::runtime_error("plug-in " + path_ + " has no entry point an interface-" +
                           std::to_string(InterfaceVersion()) + " host calls");
}

const char* PluginLibrary::Initialise(ScriptEnvironment& env) const {
  const PluginEntry entry = Entry();
  if (entry == PluginEntry::Cpp) {
    return reinterpret_cast<CppEntry>(cpp_init_)(&env, Linkage());
  }
  // Checked only after the C++ entry is ruled out, so C++ plug-ins load without any C module
  // connected.
  if (!CModuleConnected()) {
    throw std::runtime_error("plug-in " + path_ +
                             " uses the C interface, and no C module is connected to this host");
  }
  // The handle is a temporary for this call, as a host's is.
  const CEntryEnvironment handle(env, entry == PluginEntry::C64Bit);
  const auto init = reinterpret_cast<CEntry>(entry == PluginEntry::C64Bit ? c_init2_ : c_init_);
  return init(handle.get());
}

}  // namespace embedded_host
