// The tool knows the filter's options only from the plug-in's registered
// signature: with a stand-in plug-in of another signature, --help and the
// options follow that signature, and the plug-in's own refusal is quoted.
#include <gtest/gtest.h>

#include "test_streams.h"
#include "tool_run.h"

namespace {

// Written over OUTPUT before each run, so a refused run can be seen to leave it untouched.
const std::string kPrecious = "an existing file the tool must not touch";

class RegisteredSignature : public testing::Test {
 protected:
  ToolResult Run(const std::vector<std::string>& args) {
    // Every run loads the plug-in at FAKE_PLUGIN_PATH, so its options are checked against that
    // plug-in's registered signature, not the one used without --plugin.
    std::vector<std::string> all = {"--plugin", FAKE_PLUGIN_PATH};
    all.insert(all.end(), args.begin(), args.end());
    // Rewritten on each call because a successful run replaces it.
    folder.Write("output.bin", kPrecious);
    return RunOnFiles(folder, clip.Stream(), all);
  }

  ScratchFolder folder;
  Y4mClip clip = MakeY4mClip(8, 4, 3, 2);
};

TEST_F(RegisteredSignature, HelpListsTheRegisteredParametersWithTheirTypes) {
  ScratchFolder help_folder;
  const ToolResult result =
      RunShell(help_folder, Tool() + " --plugin " + Quote(FAKE_PLUGIN_PATH) + " --help >" +
                                Quote(help_folder.Path("output.bin")) + " 2>" +
                                Quote(help_folder.Path("errors.txt")) + "; echo $? >" +
                                Quote(help_folder.Path("status.txt")));
  EXPECT_EQ(result.status, 0);
  for (const char* line : {"--gamma float", "--label string", "--flag bool", "--count int"})
    EXPECT_NE(result.output.find(line), std::string::npos) << line;
  // --min is a parameter of the plug-in used without --plugin; its absence shows help is built
  // from the loaded signature alone.
  EXPECT_EQ(result.output.find("--min"), std::string::npos);
}

TEST_F(RegisteredSignature, OptionsAreBoundByTheRegisteredTypes) {
  const ToolResult result =
      Run({"--gamma", "1", "--label", "any text", "--flag", "TRUE", "--count", "-3"});
  EXPECT_EQ(result.status, 0) << result.errors;
  // With every option bound, this plug-in is expected to pass the stream through byte for byte.
  EXPECT_TRUE(result.output == clip.Stream());
}

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string message;
};

TEST_F(RegisteredSignature, RefusalsNameTheProblemAndLeaveTheOutputAlone) {
  // A refusal from the filter itself exits with 1 and quotes the plug-in's own message. Options
  // that fail to bind exit with 2 before the filter sees them.
  const std::vector<RefusedCase> cases = {
      {"the plug-in's own error",
       {"--gamma", "0"},
       1,
       "the filter refused the stream: \"Levelwise: gamma must be above 0\""},
      {"a parameter of the real plug-in", {"--min", "3"}, 2, "unknown option --min (see --help)"},
      {"a bool given text", {"--flag", "maybe"}, 2, "--flag takes a bool, not \"maybe\""},
      {"a float given text", {"--gamma", "1.5x"}, 2, "--gamma takes a float, not \"1.5x\""},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolResult result = Run(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.errors, "tonewright: " + c.message + "\n");
    // Neither kind of refusal replaces OUTPUT.
    EXPECT_EQ(result.output, kPrecious);
  }
}

TEST(RealPluginHelp, ListsEveryParameterWithItsTypeAndDefault) {
  ScratchFolder folder;
  const ToolResult result =
      RunShell(folder, Tool() + " --help >" + Quote(folder.Path("output.bin")) + " 2>" +
                           Quote(folder.Path("errors.txt")) + "; echo $? >" +
                           Quote(folder.Path("status.txt")));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  // Each usage must appear on some help line that also carries its default.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"--p string", "default max"},        {"--min int", "default 0"},
      {"--max int", "default 255"},         {"--dynamicity int", "default 5"},
      {"--scene int", "default 20"},        {"--start int", "default 0"},
      {"--end int", "default 153"},         {"--start_angle float", "default 0.14"},
      {"--end_angle float", "default 0.02"}};
  for (const auto& [usage, default_text] : expected) {
    // The two leading spaces and the trailing space tie the match to a usage as printed, not to
    // the same words elsewhere in the help.
    const size_t at = result.output.find("  " + usage + " ");
    ASSERT_NE(at, std::string::npos) << usage;
    // The line runs to the next newline; with none left, find gives npos and substr takes the rest
    // of the text.
    const std::string line = result.output.substr(at, result.output.find('\n', at) - at);
    EXPECT_NE(line.find(default_text), std::string::npos) << line;
  }
}

}  // namespace
