// The tool as `cmake --install` lays it out: it finds the plug-in where the
// install put it, relative to its own folder, whatever the prefix; the two
// libraries never share a folder; the manual page, the completion, the README
// and the licence come along. A copy of the tool without the install's
// folders finds no plug-in, and says where it looked: only the build tree's
// own executable may use the build tree's library.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_streams.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

// `command` with its output, stderr and exit status where RunShell reads
// them.
std::string Captured(const ScratchFolder& folder, const std::string& command) {
  return command + " >" + Quote(folder.Path("output.bin")) + " 2>" +
         Quote(folder.Path("errors.txt")) + "; echo $? >" + Quote(folder.Path("status.txt"));
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class InstalledTool : public testing::Test {
 protected:
  void SetUp() override {
    if (fs::path(LEVELWISE_PLUGIN_DIR).is_absolute()) {
      GTEST_SKIP() << "the plug-in folder is the host's own, " LEVELWISE_PLUGIN_DIR
                      ", outside any prefix a test may install to";
    }
    const ToolResult installed =
        RunShell(folder, Captured(folder, Quote(CMAKE_COMMAND_PATH) + " --install " +
                                              Quote(LEVELWISE_BUILD_DIR) + " --prefix " +
                                              Quote(prefix.string())));
    ASSERT_EQ(installed.status, 0) << installed.errors;
  }

  ScratchFolder folder;
  fs::path prefix = fs::path(folder.Path("prefix"));
  fs::path tool = prefix / LEVELWISE_BINDIR / "tonewright";
};

TEST_F(InstalledTool, FindsThePlugInWhereTheInstallPutIt) {
  const fs::path plugin_folder = prefix / LEVELWISE_PLUGIN_DIR;
  const fs::path side_folder = prefix / LEVELWISE_SIDE_DIR;
  // One library in each folder, the C++ one where LEVELWISE_AUTOLOAD says.
  const std::vector<std::string> cpp = {"libLevelwise.so"};
  const std::vector<std::string> c = {"libLevelwise_c.so"};
  const bool cpp_autoloaded = std::string(LEVELWISE_AUTOLOAD) == "cpp";
  EXPECT_EQ(Entries(plugin_folder), cpp_autoloaded ? cpp : c);
  EXPECT_EQ(Entries(side_folder), cpp_autoloaded ? c : cpp);

  const ToolResult version =
      RunShell(folder, Captured(folder, Quote(tool.string()) + " --version"));
  EXPECT_EQ(version.status, 0);
  const fs::path expected = (cpp_autoloaded ? plugin_folder : side_folder) / "libLevelwise.so";
  EXPECT_NE(version.output.find("from the plug-in " + expected.string() + ", "), std::string::npos)
      << version.output;

  const Y4mClip clip = MakeY4mClip(8, 4, 3, 5);
  folder.Write("input.y4m", clip.Stream());
  const ToolResult run = RunShell(
      folder, Captured(folder, Quote(tool.string()) + " " + Quote(folder.Path("input.y4m"))));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output.size(), clip.Stream().size());
}

TEST_F(InstalledTool, BringsItsManualCompletionReadmeAndLicence) {
  for (const fs::path& file :
       {prefix / LEVELWISE_MANDIR / "man1" / "tonewright.1.gz",
        prefix / LEVELWISE_DATAROOTDIR / "bash-completion" / "completions" / "tonewright",
        prefix / LEVELWISE_DATAROOTDIR / "doc" / "levelwise" / "README.md",
        prefix / LEVELWISE_DATAROOTDIR / "doc" / "levelwise" / "copyright"}) {
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  }
}

TEST_F(InstalledTool, ACopyAloneFindsNoPlugInAndSaysWhereItLooked) {
  const fs::path lone = fs::path(folder.Path("lone")) / LEVELWISE_BINDIR / "tonewright";
  fs::create_directories(lone.parent_path());
  fs::copy_file(tool, lone);
  const fs::path bindir = lone.parent_path();
  const std::string looked =
      "looked at " +
      (bindir / TONEWRIGHT_PLUGIN_DIR / "libLevelwise.so").lexically_normal().string() + ", " +
      (bindir / TONEWRIGHT_SIDE_DIR / "libLevelwise.so").lexically_normal().string() + ")";
  const ToolResult version =
      RunShell(folder, Captured(folder, Quote(lone.string()) + " --version"));
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.output.find(looked), std::string::npos) << version.output;
  EXPECT_EQ(version.output.find(LEVELWISE_BUILD_DIR), std::string::npos) << version.output;

  folder.Write("input.y4m", MakeY4mClip(8, 4, 1, 5).Stream());
  const ToolResult run = RunShell(
      folder, Captured(folder, Quote(lone.string()) + " " + Quote(folder.Path("input.y4m"))));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "tonewright: cannot find the plug-in library (" + looked +
                            "; name it with --plugin PATH\n");
}

}  // namespace
