#include "embedded_host/plugin_library.h"

#include <stdexcept>

#include "host_access.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace embedded_host {
namespace {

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
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* Symbol(void* handle, const char* name) {
  return dlsym(handle, name);
}
void Close(void* handle) {
  dlclose(handle);
}
std::string LastError() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}
#endif

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) {
  handle_ = Open(path);
  if (!handle_) throw std::runtime_error("cannot load plug-in " + path + ": " + LastError());
  init_ = reinterpret_cast<InitFunction>(Symbol(handle_, "AvisynthPluginInit3"));
  if (!init_) {
    Close(handle_);
    throw std::runtime_error("plug-in " + path + " has no AvisynthPluginInit3 entry point");
  }
}

PluginLibrary::~PluginLibrary() {
  Close(handle_);
}

const char* PluginLibrary::Initialise(IScriptEnvironment& env) const {
  return init_(&env, Linkage());
}

}  // namespace embedded_host
