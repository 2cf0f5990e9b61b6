#include "plugin/c_host.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace plugin::c_api {
namespace {

#ifdef _WIN32
using Module = HMODULE;

Module OpenHost() {
  return GetModuleHandleA("avisynth");
}

void* Find(Module host, const char* name) {
  // Through void (*)(), the one function type every other converts from
  // without a warning.
  return reinterpret_cast<void*>(reinterpret_cast<void (*)()>(GetProcAddress(host, name)));
}

// GetModuleHandle takes no reference: nothing to give back.
void CloseHost(Module) {}
#else
using Module = void*;

int CollectName(dl_phdr_info* info, size_t, void* names) {
  static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name ? info->dlpi_name
                                                                              : "");
  return 0;
}

// Asks each loaded object in turn, the program itself (named "") with its
// global scope first. RTLD_NOLOAD only takes a reference to an object that
// is already there, also one its host opened with RTLD_LOCAL. The names are
// gathered first: the loader must not be re-entered from the walk.
Module OpenHost() {
  std::vector<std::string> names;
  dl_iterate_phdr(CollectName, &names);
  for (const std::string& name : names) {
    void* handle =
        name.empty() ? dlopen(nullptr, RTLD_LAZY) : dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) continue;
    if (dlsym(handle, "avs_add_function")) return handle;
    dlclose(handle);
  }
  return nullptr;
}

void* Find(Module host, const char* name) {
  return dlsym(host, name);
}

// The host keeps its own library loaded for as long as it runs its
// plug-ins; the functions found stay valid without this reference.
void CloseHost(Module host) {
  dlclose(host);
}
#endif

}  // namespace

HostLookup FindHostFunctions() {
  HostLookup lookup;
  const Module host = OpenHost();
#define LEVELWISE_FIND_HOST_FUNCTION(name)                                                        \
  if (host) lookup.functions.name = reinterpret_cast<name##_func>(Find(host, #name));             \
  if (!lookup.functions.name && !lookup.missing) {                                                \
    lookup.missing = "Levelwise: the host does not provide " #name ", which this plug-in needs."; \
  }
  LEVELWISE_HOST_FUNCTIONS(LEVELWISE_FIND_HOST_FUNCTION)
#undef LEVELWISE_FIND_HOST_FUNCTION
  if (host) CloseHost(host);
  return lookup;
}

}  // namespace plugin::c_api
