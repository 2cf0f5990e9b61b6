// The tool streams: it writes a frame's output before the rest of the input
// has arrived, so a pipe of any length goes through in bounded memory. With
// --order it reads only as far as the frames asked for, and stops there: an
// endless or live input ends the run once the last frame is written. The
// input is held back on purpose: a tool that read on would wait for ever,
// which the tests' own time limits turn into failures.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "expected_output.h"
#include "tool_run.h"

extern char** environ;

namespace {

// tonewright with its stdin and stdout on pipes held by the test.
class ToolProcess {
 public:
  explicit ToolProcess(const std::vector<std::string>& args) {
    signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1]})
      posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv = {const_cast<char*>(TONEWRIGHT_PATH)};
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, TONEWRIGHT_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_tool_ = in[1];
    from_tool_ = out[0];
  }

  void Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = write(to_tool_, bytes.data() + done, bytes.size() - done);
      ASSERT_GT(wrote, 0);
      done += static_cast<size_t>(wrote);
    }
  }

  // Blocks until `count` bytes have come, or the tool's output ends.
  std::string Receive(size_t count) {
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < count) {
      const ssize_t got = read(from_tool_, buffer, std::min(sizeof(buffer), count - bytes.size()));
      if (got <= 0) break;
      bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
  }

  void EndInput() { close(to_tool_); }

  // The exit status, or -1 when the tool is still running after `seconds`
  // (it is then killed).
  int WaitAtMost(int seconds) {
    for (int tenths = 0; tenths < seconds * 10; ++tenths) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(100 * 1000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    return -1;
  }

  int Wait() {
    close(from_tool_);
    int status = 0;
    waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  int to_tool_ = -1;
  int from_tool_ = -1;
};

std::string FrameRecord(const Y4mClip& clip, int n) {
  return "FRAME\n" + std::string(clip.frames[n].begin(), clip.frames[n].end());
}

TEST(Streaming, EachFrameIsWrittenBeforeTheNextIsRead) {
  const Y4mClip clip = MakeY4mClip(16, 8, 5, 4);
  const std::string expected = ExpectedY4m(clip, StreamOrder(5), {});
  const size_t header = clip.HeaderLine().size() + 1;
  const size_t record = FrameRecord(clip, 0).size();
  ToolProcess tool({"--quiet"});
  tool.Send(clip.HeaderLine() + "\n");
  std::string received;
  for (int n = 0; n < 5; ++n) {
    tool.Send(FrameRecord(clip, n));
    received += tool.Receive((n == 0 ? header : 0) + record);
  }
  tool.EndInput();
  received += tool.Receive(1);
  EXPECT_EQ(tool.Wait(), 0);
  EXPECT_TRUE(received == expected);
}

TEST(Streaming, AnOrderOnAPipeReadsOnlyAsFarAsItNeeds) {
  const Y4mClip clip = MakeY4mClip(16, 8, 5, 4);
  const std::string expected = ExpectedY4m(clip, {2, 0, 1}, {});
  ToolProcess tool({"--order", "2,0-1"});
  tool.Send(clip.HeaderLine() + "\n" + FrameRecord(clip, 0) + FrameRecord(clip, 1) +
            FrameRecord(clip, 2));
  const std::string received = tool.Receive(expected.size());
  tool.EndInput();
  EXPECT_EQ(tool.Wait(), 0);
  EXPECT_TRUE(received == expected);
}

// The writer upstream keeps the pipe open and sends more than was asked for:
// once frame 2 is written the run is complete.
TEST(Streaming, AnOrderOnALiveInputEndsWithItsLastFrame) {
  const Y4mClip clip = MakeY4mClip(16, 8, 5, 4);
  const std::string expected = ExpectedY4m(clip, {2, 0, 1}, {});
  ToolProcess tool({"--order", "2,0-1"});
  tool.Send(clip.HeaderLine() + "\n");
  for (int n = 0; n < 5; ++n)
    tool.Send(FrameRecord(clip, n));
  const std::string received = tool.Receive(expected.size());
  EXPECT_EQ(tool.WaitAtMost(30), 0) << "the tool went on reading after its last frame";
  EXPECT_TRUE(received == expected);
  tool.EndInput();
}

TEST(Streaming, AnOrderOnAnEndlessInputFinishes) {
  ScratchFolder folder;
  const ToolResult result = RunShell(
      folder, "timeout -s KILL 30 " + Tool() + " --format bgra --size 2x2 --order 0-9 /dev/zero " +
                  Quote(folder.Path("output.bin")) + " 2>" + Quote(folder.Path("errors.txt")) +
                  "; echo $? >" + Quote(folder.Path("status.txt")));
  EXPECT_EQ(result.status, 0) << result.errors;
  BgraClip zeros{2, 2, std::vector<Bytes>(10, Bytes(16, 0))};
  EXPECT_TRUE(result.output == ExpectedBgra(zeros, StreamOrder(10), {}));
}

// With --order the input is read as far as the highest frame asked for and
// no further, a file and a pipe alike: what follows, a damaged tail or a raw
// file's size that is not whole frames, is never looked at. Without --order
// every frame is read, and such a tail is an error (ErrorCases).
struct TailCase {
  const char* name;
  std::string input;
  std::vector<std::string> args;
  std::string output;
};

TEST(TailRule, OrderReadsNothingPastItsHighestFrame) {
  const Y4mClip clip = MakeY4mClip(8, 4, 4, 5);
  const BgraClip raw = MakeBgraClip(4, 2, 3, 9);
  const std::vector<std::string> bgra = {"--format", "bgra", "--size", "4x2", "--order", "1,0"};
  // Frame 3's FRAME line broken, the stream's length unchanged.
  std::string damaged = clip.Stream();
  damaged[damaged.rfind("FRAME") + 4] = 'X';
  const std::vector<TailCase> cases = {
      {"truncated last frame",
       clip.Stream() + "FRAME\n" + std::string(10, 'x'),
       {"--order", "1,0"},
       ExpectedY4m(clip, {1, 0}, {})},
      {"damaged tail whose length is whole frames",
       clip.Stream() + "FRAMX\n" + std::string(48, 'x'),
       {"--order", "3,0"},
       ExpectedY4m(clip, {3, 0}, {})},
      {"damaged frame past the highest one asked for",
       damaged,
       {"--order", "1,0"},
       ExpectedY4m(clip, {1, 0}, {})},
      {"raw input that is not whole frames", raw.Stream() + "abcdef", bgra,
       ExpectedBgra(raw, {1, 0}, {})},
  };
  for (const TailCase& c : cases) {
    {
      SCOPED_TRACE(std::string(c.name) + " in a file");
      ScratchFolder files;
      const ToolResult result = RunOnFiles(files, c.input, c.args);
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_TRUE(result.output == c.output);
    }
    {
      SCOPED_TRACE(std::string(c.name) + " through pipes");
      ScratchFolder pipes;
      const ToolResult result = RunThroughPipes(pipes, c.input, c.args);
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_TRUE(result.output == c.output);
    }
  }
}

}  // namespace
