// The plug-in library file, loaded once per test program into one embedded
// host environment, as a host would load it.
#ifndef LEVELWISE_TESTS_LOADED_PLUGIN_H
#define LEVELWISE_TESTS_LOADED_PLUGIN_H

#include <vector>

#include "embedded_host/plugin_library.h"
#include "embedded_host/script_environment.h"

struct LoadedPlugin {
  embedded_host::ScriptEnvironment env;
  embedded_host::PluginLibrary library{LEVELWISE_PLUGIN_PATH};
  const char* description = library.Initialise(env);
};

LoadedPlugin& Plugin();

// Levelwise(source, named...) as a script would call it.
PClip Levelwise(const PClip& source, const std::vector<embedded_host::NamedArgument>& named = {});

#endif
