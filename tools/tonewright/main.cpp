// tonewright: runs the Levelwise plug-in over a video stream through the
// embedded host, so the filter can be used without installing a frame server.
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
#include "stream/standard_streams.h"

namespace {

int Report(const char* message, int status) {
  tonewright::ReportLine(message);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any file is opened (OutputTarget.AClosedStandardOutputIsAnError).
  stream::OccupyClosedStandardStreams();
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
