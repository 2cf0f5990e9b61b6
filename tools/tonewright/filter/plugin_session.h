// The plug-in library: where it is, the embedded host with it loaded and
// initialised, as a host loads a plug-in, and the creation of the filter
// through it.
#ifndef LEVELWISE_TONEWRIGHT_FILTER_PLUGIN_SESSION_H
#define LEVELWISE_TONEWRIGHT_FILTER_PLUGIN_SESSION_H

#include <optional>
#include <string>
#include <vector>

#include "embedded_host/plugin_library.h"
#include "embedded_host/script_environment.h"

namespace tonewright {

inline constexpr char kFilterName[] = "Levelwise";

// --plugin when given, else where the install put the library (the plug-in
// folder or the one beside it, found from the executable's own place or at
// the absolute path configured), else, for the executable in the build tree
// only, the build tree's library. Throws ToolError listing the places looked
// at when none holds the library.
std::string LocatePlugin(const std::optional<std::string>& given);

// Every clip the plug-in made must be released before the session ends: the
// library is unloaded with it.
struct PluginSession {
  // Throws ToolError when the library cannot be loaded or registers no
  // Levelwise.
  explicit PluginSession(const std::string& path);

  std::string path;
  embedded_host::ScriptEnvironment env;
  embedded_host::PluginLibrary library;
  const char* description;
  const embedded_host::RegisteredFunction* function;
};

// Levelwise(source, named...); the plug-in's own refusal is quoted in the
// ToolError thrown.
PClip CreateFilter(PluginSession& session, const PClip& source,
                   const std::vector<embedded_host::NamedArgument>& named);

}  // namespace tonewright

#endif
