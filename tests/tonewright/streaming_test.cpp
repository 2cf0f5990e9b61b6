// The tool streams: it writes a frame's output before the rest of the input
// has arrived, so a pipe of any length goes through in bounded memory. With
// --order on a pipe it reads only as far as the frames asked for. The input
// is held back on purpose: a tool that read to the end first would wait for
// ever, which the test's time limit turns into a failure.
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

}  // namespace
