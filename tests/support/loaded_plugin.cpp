/*
 * Loads the plug-in once per process and calls Levelwise through its environment.
 */
#include "support/loaded_plugin.h"

// Members are built in declaration order (env, library, description), so env exists before
// Initialise uses it.
LoadedPlugin::LoadedPlugin(const std::string& path)
    : library(path), description(library.Initialise(env)) {}

PClip LoadedPlugin::Levelwise(const PClip& source,
                              const std::vector<embedded_host::NamedArgument>& named) {
  return env.Call("Levelwise", {AVSValue(source)}, named).AsClip();
}

LoadedPlugin& Plugin() {
  // Built on the first call and kept until the program exits.
  static LoadedPlugin plugin(LEVELWISE_PLUGIN_PATH);
  return plugin;
}

PClip Levelwise(const PClip& source, const std::vector<embedded_host::NamedArgument>& named) {
  return Plugin().Levelwise(source, named);
}
