// tonewright: runs the Levelwise plug-in over a video stream through the
// embedded host, so the filter can be used without installing a frame server.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "avisynth.h"
#include "command/command_line.h"
#include "command/help_text.h"
#include "run_tonewright.h"
#include "shared/tool_error.h"

namespace {

int Report(const char* message, int status) {
  tonewright::ReportLine(message);
  return status;
}

// A standard stream the caller closed (`>&-`) is taken by /dev/null, opened
// for reading only: no file the tool opens can then land on descriptor 1 and
// receive the output, and writing to a closed standard output fails plainly
// (OutputTarget.AClosedStandardOutputIsAnError).
void OccupyClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  OccupyClosedStandardStreams();
  // Typed alone at a prompt, the tool would wait for a stream that never
  // comes: show how to use it instead.
  if (argc == 1 && isatty(STDIN_FILENO)) {
    std::fputs(tonewright::UsageText().c_str(), stderr);
    return 2;
  }
  try {
    return tonewright::RunTonewright(
        tonewright::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (const tonewright::UsageError& error) {
    return Report(error.what(), 2);
  } catch (const AvisynthError& error) {
    return Report(error.msg, 1);
  } catch (const std::bad_alloc&) {
    return Report("out of memory", 1);
  } catch (const std::exception& error) {
    // ToolError, stream::StreamError and anything else that went wrong.
    return Report(error.what(), 1);
  }
}
