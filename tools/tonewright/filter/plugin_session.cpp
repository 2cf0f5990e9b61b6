#include "filter/plugin_session.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "correction/filter_settings.h"
#include "filter/correction_clip.h"
#include "shared/bound_settings.h"
#include "shared/frame_layout.h"
#include "shared/tool_error.h"
#include "stream/text.h"

namespace tonewright {

namespace fs = std::filesystem;

namespace {

fs::path RunningExecutable() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable;
}

// Where the install put the C++ library: the host's autoload folder, or the
// folder beside it when the C-interface library was installed there instead.
// Each is either absolute (the host's own library folder, from its
// pkg-config file) or relative to the folder that holds the executable, so
// an installed tree works wherever it was installed or unpacked.
std::vector<fs::path> InstalledPlugins(const fs::path& executable) {
  std::vector<fs::path> places;
  for (const fs::path folder : {TONEWRIGHT_PLUGIN_DIR, TONEWRIGHT_SIDE_DIR}) {
    const fs::path place = folder.is_absolute() ? folder : executable.parent_path() / folder;
    places.push_back(place / TONEWRIGHT_PLUGIN_FILE_NAME);
  }
  return places;
}

// Only the executable the build made may fall back to the library the build
// made: an installed copy that did so would run whatever the build tree holds
// now, or fail once it is gone, instead of what was installed with it.
bool IsBuildTreeExecutable(const fs::path& executable) {
  std::error_code error;
  return fs::equivalent(executable, TONEWRIGHT_BUILD_TREE_EXECUTABLE, error);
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
  const fs::path executable = RunningExecutable();
  std::vector<fs::path> candidates;
  if (!executable.empty()) candidates = InstalledPlugins(executable);
  if (IsBuildTreeExecutable(executable)) candidates.emplace_back(TONEWRIGHT_BUILD_TREE_PLUGIN);
  std::string looked;
  for (const fs::path& candidate : candidates) {
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    looked += (looked.empty() ? "" : ", ") + candidate.lexically_normal().string();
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
                   const std::vector<embedded_host::NamedArgument>& named,
                   const stream::StreamFormat& format) {
  if (!PluginTakes(format)) {
    if (session.function->params != correction::kScriptSignature) {
      throw ToolError(DescribeFormat(format) + " video is corrected by the tool itself, with the "
                      "arguments of Levelwise(" + std::string(correction::kScriptSignature) +
                      "), but " + stream::Printable(session.path) + " registers Levelwise(" +
                      stream::Printable(session.function->params) + ")");
    }
    return new CorrectionClip(source, format, BoundSettings(*session.function, named));
  }
  try {
    return session.env.Call(kFilterName, {AVSValue(source)}, named).AsClip();
  } catch (const AvisynthError& error) {
    throw ToolError(std::string("the filter refused the stream: \"") + error.msg + "\"");
  }
}

}  // namespace tonewright
