// What the tool says to a person who is finding their way: the option a
// misspelled one meant, the usage when it is run bare at a terminal, and
// --help and --version, which answer even when no plug-in can be loaded.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "command/nearest_name.h"
#include "command/tool_options.h"
#include "tool_run.h"

extern char** environ;

namespace tonewright {
namespace {

struct NearestCase {
  const char* typed;
  const char* meant;  // null: no suggestion
};

TEST(NearestName, FindsTheOptionATypingMistakeMeant) {
  const std::vector<std::string> names = {"format",     "size",  "fps", "order",
                                          "quiet",      "p",     "min", "max",
                                          "dynamicity", "scene", "end", "start_angle"};
  const std::vector<NearestCase> cases = {
      {"dynamicty", "dynamicity"},    // a letter dropped
      {"dynamiccity", "dynamicity"},  // one added
      {"fromat", "format"},           // two swapped
      {"qiuet", "quiet"},
      {"sceen", "scene"},
      {"Dynamicity_", "dynamicity"},   // case does not count
      {"start-angel", "start_angle"},  // '-' is '_'
      {"mix", "min"},                  // one edit in a short name
      {"pp", "p"},
      {"mqz", nullptr},     // two edits are too many for three letters
      {"x", nullptr},       // one letter is one edit from any other
      {"colour", nullptr},  // near nothing
      {"dnymcity", nullptr},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto nearest = NearestName(c.typed, names);
    if (c.meant) {
      EXPECT_EQ(nearest, c.meant);
    } else {
      EXPECT_FALSE(nearest) << *nearest;
    }
  }
}

TEST(NearestName, TiesGoToTheEarlierName) {
  EXPECT_EQ(NearestName("mun", {"min", "man"}), "min");
  EXPECT_EQ(NearestName("mun", {"man", "min"}), "man");
}

std::string HelpOrVersion(const ScratchFolder& folder, const std::string& args,
                          ToolResult& result) {
  result = RunToolLine(folder, args + " >" + Quote(folder.Path("output.bin")));
  return result.output;
}

TEST(Messages, VersionNamesTheToolThePlugInAndItsDescription) {
  ScratchFolder folder;
  ToolResult result;
  const std::string text = HelpOrVersion(folder, "--version", result);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(text, "tonewright " TONEWRIGHT_VERSION
                  "\nIt runs the Levelwise filter from the plug-in " LEVELWISE_PLUGIN_PATH
                  ", which describes itself as \"Tonewright\".\n");
}

// Without a plug-in, the tool part of --help and the version still answer,
// and say what went wrong; the exit status is 0, as for any answered
// question.
TEST(Messages, HelpAndVersionAnswerWithoutAPlugIn) {
  ScratchFolder folder;
  const std::string missing = folder.Path("none.so");
  const std::string problem = "cannot load plug-in " + missing + ": " + missing +
                              ": cannot open shared object file: No such file or directory";
  ToolResult result;
  const std::string help = HelpOrVersion(folder, "--plugin " + Quote(missing) + " --help", result);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(help.rfind("Usage: tonewright [options] [INPUT [OUTPUT]]\n", 0), 0u);
  EXPECT_NE(help.find("  --report FILE "), std::string::npos);
  EXPECT_NE(help.find("which was not\nloaded: " + problem + "\n"), std::string::npos) << help;
  EXPECT_NE(help.find("Exit status:"), std::string::npos);

  const std::string version =
      HelpOrVersion(folder, "--plugin " + Quote(missing) + " --version", result);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(version, "tonewright " TONEWRIGHT_VERSION "\nNo Levelwise plug-in was loaded: " +
                         problem + "\n");
}

// A build without FFmpeg's libraries says that video files need them, and
// lists no option for them; one with them lists them.
TEST(Messages, HelpSaysWhetherThisBuildReadsVideoFiles) {
  ScratchFolder folder;
  ToolResult result;
  const std::string help = HelpOrVersion(folder, "--help", result);
  EXPECT_EQ(result.status, 0);
  const bool lists_files = help.find("--video-codec") != std::string::npos;
  const bool needs_ffmpeg =
      help.find("need FFmpeg's libraries, which this\nbuild lacks") != std::string::npos;
  EXPECT_EQ(lists_files, kVideoFiles) << help;
  EXPECT_EQ(needs_ffmpeg, !kVideoFiles) << help;
}

// The tool run with its standard input on a terminal (a pseudo-terminal the
// test holds) and the other two streams to files.
ToolResult RunAtATerminal(const ScratchFolder& folder, const std::vector<std::string>& args) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  EXPECT_EQ(grantpt(master), 0);
  EXPECT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
  const std::string output = folder.Path("output.bin");
  const std::string errors = folder.Path("errors.txt");
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv = {const_cast<char*>(TONEWRIGHT_PATH)};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  EXPECT_EQ(posix_spawn(&child, TONEWRIGHT_PATH, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // A tool that waits on the terminal never ends by itself: that is the
  // fault, so it is stopped and reported rather than left to hang the suite.
  int status = 0;
  int waited = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (++waited > 600) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the tool waited on the terminal";
      break;
    }
    usleep(100 * 1000);
  }
  close(master);
  ToolResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = folder.Read("output.bin");
  result.errors = folder.Read("errors.txt");
  return result;
}

TEST(Messages, RunBareAtATerminalItShowsItsUsage) {
  ScratchFolder folder;
  const ToolResult result = RunAtATerminal(folder, {});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors.rfind("Usage: tonewright [options] [INPUT [OUTPUT]]\n", 0), 0u);
  EXPECT_NE(result.errors.find("  --format y4m|bgra "), std::string::npos);
  EXPECT_NE(result.errors.find("ffmpeg -i in.mp4 -pix_fmt yuv420p -f yuv4mpegpipe - | tonewright"),
            std::string::npos);
}

// With options but no INPUT, a terminal is no stream either: one line, as
// for any mistake on the command line. A named INPUT is read as usual.
TEST(Messages, AStreamIsNotReadFromATerminal) {
  ScratchFolder folder;
  const ToolResult bare_option = RunAtATerminal(folder, {"--p", "median"});
  EXPECT_EQ(bare_option.status, 2);
  EXPECT_EQ(bare_option.errors,
            "tonewright: standard input is a terminal, not a video stream: name INPUT or pipe a "
            "stream in (see --help)\n");
  folder.Write("input.y4m",
               "YUV4MPEG2 W2 H2 F25:1 XCOLORRANGE=FULL\nFRAME\n" + std::string(6, '\x40'));
  const ToolResult named = RunAtATerminal(folder, {folder.Path("input.y4m")});
  EXPECT_EQ(named.status, 0) << named.errors;
  EXPECT_EQ(named.output.rfind("YUV4MPEG2 W2 H2 F25:1 XCOLORRANGE=FULL\nFRAME\n", 0), 0u);
}

}  // namespace
}  // namespace tonewright
