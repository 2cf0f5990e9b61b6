#include "support/loaded_plugin.h"

LoadedPlugin& Plugin() {
  static LoadedPlugin plugin;
  return plugin;
}

PClip Levelwise(const PClip& source, const std::vector<embedded_host::NamedArgument>& named) {
  return Plugin().env.Call("Levelwise", {AVSValue(source)}, named).AsClip();
}
