// The embedded host with the plug-in library loaded and initialised, as a
// host loads a plug-in, and the creation of the filter through it.
#ifndef LEVELWISE_TONEWRIGHT_PLUGIN_SESSION_H
#define LEVELWISE_TONEWRIGHT_PLUGIN_SESSION_H

#include <string>
#include <vector>

#include "embedded_host/plugin_library.h"
#include "embedded_host/script_environment.h"

inline constexpr char kFilterName[] = "Levelwise";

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

#endif
