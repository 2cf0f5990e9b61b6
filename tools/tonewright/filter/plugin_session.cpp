#include "filter/plugin_session.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tool_error.h"

namespace tonewright {

namespace fs = std::filesystem;

namespace {

// The installed C++ library: in the host's autoload folder, or beside it when
// the install put the C-interface library there instead.
std::vector<fs::path> InstalledPlugins() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path lib = executable.parent_path().parent_path() / "lib";
  return {lib / "avisynth" / TONEWRIGHT_PLUGIN_FILE_NAME,
          lib / "levelwise" / TONEWRIGHT_PLUGIN_FILE_NAME};
}

embedded_host::PluginLibrary LoadLibrary(const std::string& path) {
  try {
    return embedded_host::PluginLibrary(path);
  } catch (const std::runtime_error& error) {
    throw ToolError(error.what());
  }
}

}  // namespace

std::string LocatePlugin(const std::optional<std::string>& given) {
  if (given) return *given;
  std::vector<fs::path> candidates = InstalledPlugins();
  candidates.emplace_back(TONEWRIGHT_BUILD_TREE_PLUGIN);
  std::string looked;
  for (const fs::path& candidate : candidates) {
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate.string();
    looked += (looked.empty() ? "" : ", ") + candidate.string();
  }
  throw ToolError("cannot find the plug-in library (looked at " + looked +
                  "); name it with --plugin PATH");
}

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
    return session.env.Call(kFilterName, {AVSValue(source)}, named).AsClip();
  } catch (const AvisynthError& error) {
    throw ToolError(std::string("the filter refused the stream: \"") + error.msg + "\"");
  }
}

}  // namespace tonewright
