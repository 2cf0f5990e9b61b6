// Running the built tonewright through /bin/sh, so tests can use files,
// pipes and redirections as a user's shell would.
#ifndef LEVELWISE_TESTS_TONEWRIGHT_TOOL_RUN_H
#define LEVELWISE_TESTS_TONEWRIGHT_TOOL_RUN_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/scratch_folder.h"

struct ToolResult {
  int status = -1;     // the tool's exit status
  std::string output;  // what it wrote to OUTPUT
  std::string errors;  // its stderr
};

std::string Quote(const std::string& text);

// `tonewright ARGS INPUT OUTPUT` on files in `folder`: input.bin holds `input`.
ToolResult RunOnFiles(const ScratchFolder& folder, const std::string& input,
                      const std::vector<std::string>& args);
// `cat input | tonewright ARGS | cat > output`: both ends are pipes.
ToolResult RunThroughPipes(const ScratchFolder& folder, const std::string& input,
                           const std::vector<std::string>& args);
// The tool's path, quoted for the shell.
std::string Tool();
// `tonewright ARGS`, with ARGS as the shell reads them (quoting and any
// redirection of standard output are the caller's); stderr and the exit
// status are kept.
ToolResult RunToolLine(const ScratchFolder& folder, const std::string& args);
// Any shell command line, which must leave the tool's exit status in
// status.txt, its output in output.bin and its stderr in errors.txt.
ToolResult RunShell(const ScratchFolder& folder, const std::string& command);

// tonewright run directly, its stdin a pipe held by the test, and its stdout
// too unless OUTPUT is named among the arguments.
class ToolProcess {
 public:
  enum class Output { ToTest, Inherited };
  // Its stderr goes to the file `errors` when one is named.
  explicit ToolProcess(const std::vector<std::string>& args, Output output = Output::ToTest,
                       const std::string& errors = "");

  pid_t pid() const { return pid_; }
  void Send(const std::string& bytes);
  // Blocks until `count` bytes have come, or the tool's output ends.
  std::string Receive(size_t count);
  void EndInput();
  int Wait();
  // The exit status, or -1 when the tool is still running after `seconds`
  // (it is then killed).
  int WaitAtMost(int seconds);
  // kill -9, as the out-of-memory killer does.
  void Kill();

 private:
  pid_t pid_ = 0;
  int to_tool_ = -1;
  int from_tool_ = -1;
};

#endif
