/*
 * Runs the built tool as a child process, either as a /bin/sh command line whose results come back
 * through files in a scratch folder, or directly with pipe ends the test holds. Every Run helper
 * ends in RunShell, which waits for the shell and then reads status.txt, output.bin and
 * errors.txt, so each command line must write all three. ToolProcess is used in order: construct,
 * Send and Receive, EndInput, then Wait or WaitAtMost, with Kill to stop early.
 */
#include "tool_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace {

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args)
    text += " " + Quote(arg);
  return text;
}

// The shell's own exit status is not kept: with pipelines and `;` it would be the last command's,
// so the tool's status comes only from status.txt.
void Shell(const std::string& command) {
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    throw std::runtime_error("cannot start /bin/sh");
  }
  int status = 0;
  // Blocks until the shell exits, so the files are complete before RunShell reads them.
  waitpid(child, &status, 0);
}

}  // namespace

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s', so any text stays one shell word.
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Tool() {
  return Quote(TONEWRIGHT_PATH);
}

ToolResult RunShell(const ScratchFolder& folder, const std::string& command) {
  Shell(command);
  ToolResult result;
  result.status = std::atoi(folder.Read("status.txt").c_str());
  result.output = folder.Read("output.bin");
  result.errors = folder.Read("errors.txt");
  return result;
}

ToolResult RunToolLine(const ScratchFolder& folder, const std::string& args) {
  return RunShell(folder, Tool() + " " + args + " 2>" + Quote(folder.Path("errors.txt")) +
                              "; echo $? >" + Quote(folder.Path("status.txt")));
}

ToolResult RunOnFiles(const ScratchFolder& folder, const std::string& input,
                      const std::vector<std::string>& args) {
  folder.Write("input.bin", input);
  return RunShell(folder, Tool() + Joined(args) + " " + Quote(folder.Path("input.bin")) + " " +
                              Quote(folder.Path("output.bin")) + " 2>" +
                              Quote(folder.Path("errors.txt")) + "; echo $? >" +
                              Quote(folder.Path("status.txt")));
}

ToolResult RunThroughPipes(const ScratchFolder& folder, const std::string& input,
                           const std::vector<std::string>& args) {
  folder.Write("input.bin", input);
  // The braces tie the stderr redirection and the status write to the tool inside the pipeline;
  // echo writes to status.txt, so only the tool's stdout reaches the second cat.
  return RunShell(folder, "cat " + Quote(folder.Path("input.bin")) + " | { " + Tool() +
                              Joined(args) + " 2>" + Quote(folder.Path("errors.txt")) +
                              "; echo $? >" + Quote(folder.Path("status.txt")) + "; } | cat >" +
                              Quote(folder.Path("output.bin")));
}

ToolProcess::ToolProcess(const std::vector<std::string>& args, Output output,
                         const std::string& errors) {
  // Ignored for the whole test process, so a write to a tool that has exited returns an error that
  // Send fails on, instead of killing the test.
  signal(SIGPIPE, SIG_IGN);
  int in[2];
  int out[2] = {-1, -1};
  EXPECT_EQ(pipe(in), 0);
  // With Inherited, out stays {-1, -1}: the child keeps the test's stdout and from_tool_ stays -1.
  if (output == Output::ToTest) {
    EXPECT_EQ(pipe(out), 0);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  if (output == Output::ToTest) posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (!errors.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // The child must hold no spare pipe ends after the dup2s; a copy of in[1] left open in it would
  // keep its stdin from ever reaching end of input after EndInput.
  for (int fd : {in[0], in[1], out[0], out[1]}) {
    if (fd >= 0) posix_spawn_file_actions_addclose(&actions, fd);
  }
  std::vector<char*> argv = {const_cast<char*>(TONEWRIGHT_PATH)};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  EXPECT_EQ(posix_spawn(&pid_, TONEWRIGHT_PATH, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends so that closing to_tool_ ends the tool's input and the
  // tool's exit ends Receive's reads.
  close(in[0]);
  if (out[1] >= 0) close(out[1]);
  to_tool_ = in[1];
  from_tool_ = out[0];
}

void ToolProcess::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(to_tool_, bytes.data() + done, bytes.size() - done);
    // A failed write (-1, such as a broken pipe) fails the test and leaves Send at once.
    ASSERT_GT(wrote, 0);
    done += static_cast<size_t>(wrote);
  }
}

std::string ToolProcess::Receive(size_t count) {
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < count) {
    // Reads no more than is still wanted, so bytes past `count` stay in the pipe for the next
    // call: 5000 asked for reads 4096, then 904.
    const ssize_t got = read(from_tool_, buffer, std::min(sizeof(buffer), count - bytes.size()));
    // Zero means the tool closed its output; the shorter string is returned for the caller to
    // compare.
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

void ToolProcess::EndInput() {
  close(to_tool_);
}

int ToolProcess::Wait() {
  // Closed first so a tool still writing meets a broken pipe rather than blocking on a full one
  // while this waits.
  if (from_tool_ >= 0) close(from_tool_);
  int status = 0;
  waitpid(pid_, &status, 0);
  // A tool ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ToolProcess::WaitAtMost(int seconds) {
  // Polls every tenth of a second: 30 seconds is 300 polls, and waitpid with WNOHANG returns 0
  // while the tool runs.
  for (int tenths = 0; tenths < seconds * 10; ++tenths) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    usleep(100 * 1000);
  }
  Kill();
  return -1;
}

void ToolProcess::Kill() {
  kill(pid_, SIGKILL);
  // Reaps the killed child so no zombie is left behind.
  waitpid(pid_, nullptr, 0);
}
