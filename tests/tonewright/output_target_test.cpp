// Where the output goes when OUTPUT is not a plain new file: an existing
// file is replaced whole with its permissions kept, a symbolic link is written
// through, a link loop and a folder that takes no new file are errors, a
// closed standard output is an error, not lost frames, and a run killed
// outright leaves nothing behind.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "expected_output.h"
#include "tool_run.h"

namespace {

const Y4mClip& Clip() {
  static const Y4mClip clip = MakeY4mClip(8, 4, 3, 7);
  return clip;
}

std::string RunInto(const ScratchFolder& folder, const std::string& output_name) {
  folder.Write("input.bin", Clip().Stream());
  const ToolResult result = RunShell(folder, Tool() + " " + Quote(folder.Path("input.bin")) + " " +
                                                 Quote(folder.Path(output_name)) + " 2>" +
                                                 Quote(folder.Path("errors.txt")) + "; echo $? >" +
                                                 Quote(folder.Path("status.txt")));
  EXPECT_EQ(result.status, 0) << result.errors;
  return folder.Read(output_name);
}

std::string Expected() {
  return ExpectedY4m(Clip(), StreamOrder(3), {});
}

TEST(OutputTarget, AnExistingFileIsReplacedWholeAndKeepsItsPermissions) {
  ScratchFolder folder;
  folder.Write("old.y4m", std::string(100000, 'o'));
  std::filesystem::permissions(folder.Path("old.y4m"), std::filesystem::perms(0640));
  EXPECT_TRUE(RunInto(folder, "old.y4m") == Expected());
  struct stat replaced {};
  ASSERT_EQ(stat(folder.Path("old.y4m").c_str(), &replaced), 0);
  EXPECT_EQ(replaced.st_mode & 07777, 0640u);
}

struct LinkCase {
  const char* name;
  const char* link_target;  // as stored in the link
  bool target_exists;
};

TEST(OutputTarget, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  const std::vector<LinkCase> cases = {
      {"relative link", "real.y4m", true},
      {"link into a subfolder", "sub/real.y4m", true},
      {"dangling link", "real.y4m", false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    std::filesystem::create_directory(folder.Path("sub"));
    if (c.target_exists) folder.Write(c.link_target, "precious");
    std::filesystem::create_symlink(c.link_target, folder.Path("link.y4m"));
    EXPECT_TRUE(RunInto(folder, "link.y4m") == Expected());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.y4m")));
    EXPECT_TRUE(folder.Read(c.link_target) == Expected());
  }
}

struct ClosedCase {
  const char* name;
  std::string args;     // "{dir}" stands for the scratch folder
  std::string message;  // likewise
};

// However standard output is named, a closed one takes no frames, and no file
// is made in its place.
TEST(OutputTarget, AClosedStandardOutputIsAnError) {
  const std::string in = "{dir}/input.bin";
  const std::vector<ClosedCase> cases = {
      {"OUTPUT left out", in,
       "cannot write standard output: Bad file descriptor; 0 frames written"},
      {"-", in + " -", "cannot write standard output: Bad file descriptor; 0 frames written"},
      {"/dev/stdout", in + " /dev/stdout", "cannot write /dev/stdout: standard output is closed"},
      {"/dev/fd/1", in + " /dev/fd/1", "cannot write /dev/fd/1: standard output is closed"},
      {"/proc/self/fd/1", in + " /proc/self/fd/1",
       "cannot write /proc/self/fd/1: standard output is closed"},
      {"a link to /dev/stdout", in + " {dir}/link.y4m",
       "cannot write {dir}/link.y4m: standard output is closed"},
      {"the report on /dev/stdout", "--report /dev/stdout " + in + " {dir}/frames.y4m",
       "cannot write /dev/stdout: standard output is closed"},
  };
  for (const ClosedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.Write("input.bin", Clip().Stream());
    std::filesystem::create_symlink("/dev/stdout", folder.Path("link.y4m"));
    const std::string dir = folder.Path("").substr(0, folder.Path("").size() - 1);
    const auto in_folder = [&](std::string text) {
      for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
        text.replace(at, 5, dir);
      return text;
    };
    const ToolResult result = RunShell(
        folder, Tool() + " " + in_folder(c.args) + " >&- 2>" + Quote(folder.Path("errors.txt")) +
                    "; echo $? >" + Quote(folder.Path("status.txt")));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "tonewright: " + in_folder(c.message) + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("frames.y4m")));
  }
}

std::string RunWithErrors(const ScratchFolder& folder, const std::string& output) {
  folder.Write("input.bin", Clip().Stream());
  return Tool() + " " + Quote(folder.Path("input.bin")) + " " + Quote(output) + " 2>" +
         Quote(folder.Path("errors.txt")) + "; echo $? >" + Quote(folder.Path("status.txt"));
}

// Writing through a loop could only replace the link with a file.
TEST(OutputTarget, ASymbolicLinkLoopIsAnError) {
  ScratchFolder folder;
  std::filesystem::create_symlink("b.y4m", folder.Path("a.y4m"));
  std::filesystem::create_symlink("a.y4m", folder.Path("b.y4m"));
  const ToolResult result = RunShell(folder, RunWithErrors(folder, folder.Path("a.y4m")));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "tonewright: cannot write " + folder.Path("a.y4m") +
                               ": Too many levels of symbolic links\n");
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("a.y4m")));
  EXPECT_EQ(std::filesystem::read_symlink(folder.Path("a.y4m")), "b.y4m");
}

// A folder in which no file can be made: immutable for root, whom
// permissions do not stop, read-only for anyone else. Undone at the end.
class ClosedFolder {
 public:
  explicit ClosedFolder(std::string path) : path_(std::move(path)) {
    closed_ = geteuid() == 0
                  ? std::system(("chattr +i " + Quote(path_) + " 2>/dev/null").c_str()) == 0
                  : chmod(path_.c_str(), 0555) == 0;
  }
  ~ClosedFolder() {
    if (geteuid() == 0) {
      std::system(("chattr -i " + Quote(path_) + " 2>/dev/null").c_str());
    } else {
      chmod(path_.c_str(), 0755);
    }
  }
  bool closed() const { return closed_; }
  // What the system says when a file is to be made there.
  static const char* Refusal() { return std::strerror(geteuid() == 0 ? EPERM : EACCES); }

 private:
  std::string path_;
  bool closed_ = false;
};

// The new file is made beside OUTPUT and renamed over it; when the folder
// takes no new file, the folder is what the message names, and OUTPUT, still
// writable itself, stays as it was.
TEST(OutputTarget, AFolderThatTakesNoNewFileIsNamed) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.Path("sub"));
  const std::string output = folder.Write("sub/old.y4m", "precious");
  const ClosedFolder closed(folder.Path("sub"));
  if (!closed.closed()) GTEST_SKIP() << "this file system cannot close a folder to new files";
  const ToolResult result = RunShell(folder, RunWithErrors(folder, output));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "tonewright: cannot replace " + output +
                               ": no new file can be made in its folder " + folder.Path("sub") +
                               ": " + ClosedFolder::Refusal() + "\n");
  EXPECT_EQ(folder.Read("sub/old.y4m"), "precious");
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// True once the process has a file in `folder` open: its output, named or
// not (an unnamed one shows as "folder/#inode (deleted)").
bool HasFileOpenIn(pid_t pid, const std::string& folder) {
  std::error_code error;
  for (const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const auto target = std::filesystem::read_symlink(fd.path(), error);
    if (!error && target.string().rfind(folder, 0) == 0) return true;
  }
  return false;
}

struct KillCase {
  const char* name;
  bool output_exists;
};

// kill -9 (or the out-of-memory killer) gives the tool no chance to clean
// up: whatever it had made must vanish by itself.
TEST(OutputTarget, ARunKilledOutrightLeavesNothingBehind) {
  const std::vector<KillCase> cases = {{"new OUTPUT", false}, {"existing OUTPUT", true}};
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    std::filesystem::create_directory(folder.Path("out"));
    if (c.output_exists) folder.Write("out/output.y4m", "precious");
    const std::string output = folder.Path("out/output.y4m");
    ToolProcess tool({"-", output}, ToolProcess::Output::Inherited);
    // The header and a frame, and the pipe kept open: the tool writes and
    // waits for more.
    tool.Send(Clip().Stream().substr(0, Clip().HeaderLine().size() + 1 + 6 + 48));
    // Polled until a deadline far beyond any start on a loaded machine: the
    // deadline only turns a tool that never opens its output into a failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    bool writing = HasFileOpenIn(tool.pid(), folder.Path("out"));
    while (!writing && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      writing = HasFileOpenIn(tool.pid(), folder.Path("out"));
    }
    EXPECT_TRUE(writing) << "the tool never opened its output";
    tool.Kill();
    tool.EndInput();
    const std::vector<std::string> left =
        c.output_exists ? std::vector<std::string>{"output.y4m"} : std::vector<std::string>{};
    EXPECT_EQ(Entries(folder.Path("out")), left);
    if (c.output_exists) {
      EXPECT_EQ(folder.Read("out/output.y4m"), "precious");
    }
  }
}

// A failed run that found no OUTPUT keeps its whole frames only while no
// file has that name: here another run completes OUTPUT while this one waits
// for its input, and this one then fails on a cut frame.
TEST(OutputTarget, AFailedRunKeepsNothingOverAFileMadeDuringIt) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.Path("out"));
  const std::string output = folder.Path("out/output.y4m");
  const std::string other = "what another run completed meanwhile";
  {
    ToolProcess tool({"-", output}, ToolProcess::Output::Inherited, folder.Path("errors.txt"));
    const size_t first_frame_end = Clip().HeaderLine().size() + 1 + 6 + 48;
    tool.Send(Clip().Stream().substr(0, first_frame_end));
    // Polled until a deadline far beyond any start on a loaded machine: the
    // deadline only turns a tool that never opens its output into a failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    while (!HasFileOpenIn(tool.pid(), folder.Path("out")) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    folder.Write("out/output.y4m", other);
    tool.Send("FRAME\n" + std::string(10, 'x'));
    tool.EndInput();
    EXPECT_EQ(tool.Wait(), 1);
  }
  EXPECT_EQ(folder.Read("errors.txt"),
            "tonewright: standard input: truncated last frame: frame 1 has 10 of 48 bytes; "
            "nothing kept: " +
                output + " appeared during the run\n");
  EXPECT_EQ(folder.Read("out/output.y4m"), other);
  EXPECT_EQ(Entries(folder.Path("out")), std::vector<std::string>{"output.y4m"});
}

}  // namespace
