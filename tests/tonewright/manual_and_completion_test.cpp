// The manual page and the bash completion are made from the tool's tables
// of options when it is built; every option --help lists must be in both,
// so they cannot fall behind it. The completion is also run, as bash runs
// it at a prompt.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tool_run.h"

namespace {

std::string FileText(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The options at the start of --help's option lines ("  --size WxH ...",
// "  -q, --quiet ...").
std::set<std::string> HelpOptions() {
  ScratchFolder folder;
  const ToolResult help = RunToolLine(folder, "--help >" + Quote(folder.Path("output.bin")));
  EXPECT_EQ(help.status, 0);
  std::set<std::string> options;
  const std::regex option_line(R"(^  (-[-a-z_]+)(, (--[-a-z_]+))?)");
  std::istringstream lines(help.output);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, option_line)) continue;
    options.insert(match[1]);
    if (match[3].matched) options.insert(match[3]);
  }
  return options;
}

// `option` as a whole word of `text`: --p is not found inside --plot.
bool HasWord(const std::string& text, const std::string& option) {
  const std::regex word("(^|[^-a-z_])" + option + "($|[^-a-z_])");
  return std::regex_search(text, word);
}

TEST(ManualAndCompletion, HoldEveryOptionHelpLists) {
  const std::set<std::string> options = HelpOptions();
  // The tool's own options and the filter's, so the list itself is whole.
  for (const char* expected : {"--format", "--quiet", "-q", "--version", "--p", "--end_angle"})
    EXPECT_TRUE(options.count(expected)) << expected;
  // Roff writes a hyphen as \-.
  std::string manual = FileText(TONEWRIGHT_MANUAL);
  for (size_t at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-", at))
    manual.erase(at, 1);
  const std::string completion = FileText(TONEWRIGHT_COMPLETION);
  for (const std::string& option : options) {
    EXPECT_TRUE(HasWord(manual, option)) << option << " is missing from the manual page";
    EXPECT_TRUE(HasWord(completion, option)) << option << " is missing from the completion";
  }
}

struct CompletionCase {
  std::string words;  // the command line so far; the last word is completed
  std::string offered;
};

TEST(ManualAndCompletion, BashCompletesOptionsAndTheirValues) {
  const std::vector<CompletionCase> cases = {
      {"tonewright --dyn", "--dynamicity"},
      {"tonewright --st", "--start --start_angle --start-angle"},
      {"tonewright --format ''", "y4m bgra"},
      {"tonewright --p m", "max median"},
      {"tonewright --size ''", ""},
  };
  for (const CompletionCase& c : cases) {
    SCOPED_TRACE(c.words);
    ScratchFolder folder;
    const std::string script = "source " + Quote(TONEWRIGHT_COMPLETION) + "; COMP_WORDS=(" +
                               c.words + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tonewright; " +
                               "echo \"${COMPREPLY[*]}\"";
    const ToolResult result =
        RunShell(folder, "bash -c " + Quote(script) + " >" + Quote(folder.Path("output.bin")) +
                             " 2>" + Quote(folder.Path("errors.txt")) + "; echo $? >" +
                             Quote(folder.Path("status.txt")));
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, c.offered + "\n");
  }
}

}  // namespace
