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
#include "stream/stream_format.h"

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

// Levelwise(source, named...) for a source of `format`: the plug-in's
// where it takes the format, whose own refusal is quoted in the ToolError
// thrown; else the tool's own (correction_clip.h), with the settings the
// plug-in reads from the same arguments, which needs the plug-in's
// signature to be the one the correction code reads (ToolError otherwise).
PClip CreateFilter(PluginSession& session, const PClip& source,
                   const std::vector<embedded_host::NamedArgument>& named,
                   const stream::StreamFormat& format);

}  // namespace tonewright

#endif
