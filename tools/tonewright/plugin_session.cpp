/*
 * Loads the plug-in library, runs its initialisation in the session's environment and looks up the
 * filter it registers, turning load, start-up and filter-creation errors into ToolError messages
 * that name the library.
 */
#include "plugin_session.h"

#include <stdexcept>

#include "tool_error.h"

namespace {

embedded_host::PluginLibrary LoadLibrary(const std::string& path) {
  try {
    return embedded_host::PluginLibrary(path);
  } catch (const std::runtime_error& error) {
    throw ToolError(error.what());
  }
}

}  // namespace

PluginSession::PluginSession(const std::string& library_path)
    : path(library_path), library(LoadLibrary(library_path)) {
  try {
    description = library.Initialise(env);
  } catch (const AvisynthError& error) {
    throw ToolError("the plug-in " + path + " failed to start: \"" + error.msg + "\"");
  }
  function = env.FindFunction(kFilterName);
  if (!function) throw ToolError("the plug-in " + path + " registers no " + kFilterName);
}

PClip CreateFilter(PluginSession& session, const PClip& source,
                   const std::vector<embedded_host::NamedArgument>& named) {
  try {
    // The source is the filter's one positional argument, ahead of the named ones.
    return session.env.Call(kFilterName, {AVSValue(source)}, named).AsClip();
  } catch (const AvisynthError& error) {
    throw ToolError(std::string("the filter refused the stream: \"") + error.msg + "\"");
  }
}
