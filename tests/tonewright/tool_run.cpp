#include "tool_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

void Shell(const std::string& command) {
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    throw std::runtime_error("cannot start /bin/sh");
  }
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace

std::string Quote(const std::string& text) {
  std::string quoted = "'";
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
  return RunShell(folder, "cat " + Quote(folder.Path("input.bin")) + " | { " + Tool() +
                              Joined(args) + " 2>" + Quote(folder.Path("errors.txt")) +
                              "; echo $? >" + Quote(folder.Path("status.txt")) + "; } | cat >" +
                              Quote(folder.Path("output.bin")));
}
