/*
 * Finds the plug-in library: a path that was given is returned unchecked, otherwise the two
 * installed places under the lib folder beside the executable's folder, then the build-tree copy,
 * are tried in turn, and the first regular file wins.
 */
#include "plugin_location.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "tool_error.h"

namespace fs = std::filesystem;

namespace {

// The installed C++ library: in the host's autoload folder, or beside it when
// the install put the C-interface library there instead.
std::vector<fs::path> InstalledPlugins() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // Without the executable's path only the build-tree copy is tried.
  if (error) return {};
  const fs::path lib = executable.parent_path().parent_path() / "lib";
  return {lib / "avisynth" / TONEWRIGHT_PLUGIN_FILE_NAME,
          lib / "levelwise" / TONEWRIGHT_PLUGIN_FILE_NAME};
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
    // Every place tried goes into the error, in the order tried.
    looked += (looked.empty() ? "" : ", ") + candidate.string();
  }
  throw ToolError("cannot find the plug-in library (looked at " + looked +
                  "); name it with --plugin PATH");
}
