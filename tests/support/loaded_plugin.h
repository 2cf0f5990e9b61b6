// A plug-in library file loaded into an embedded host environment of its
// own, as a host would load it, and Levelwise called through it.
#ifndef LEVELWISE_TESTS_LOADED_PLUGIN_H
#define LEVELWISE_TESTS_LOADED_PLUGIN_H

#include <string>
#include <vector>

#include "embedded_host/plugin_library.h"
#include "embedded_host/script_environment.h"

struct LoadedPlugin {
  explicit LoadedPlugin(const std::string& path);

  // Levelwise(source, named...) as a script would call it.
  PClip Levelwise(const PClip& source, const std::vector<embedded_host::NamedArgument>& named = {});

  embedded_host::ScriptEnvironment env;
  embedded_host::PluginLibrary library;
  const char* description;
};

// The library LEVELWISE_PLUGIN_PATH names, loaded once per test program.
LoadedPlugin& Plugin();

// Plugin().Levelwise(source, named...).
PClip Levelwise(const PClip& source, const std::vector<embedded_host::NamedArgument>& named = {});

#endif
