// tonewright: runs the Levelwise plug-in over a video stream through the
// embedded host, so the filter can be used without installing a frame server.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "avisynth.h"
#include "command_line.h"
#include "run_tonewright.h"
#include "tool_error.h"

namespace {

int Report(const char* message, int status) {
  std::fprintf(stderr, "tonewright: %s\n", message);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunTonewright(ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (const UsageError& error) {
    return Report(error.what(), 2);
  } catch (const ToolError& error) {
    return Report(error.what(), 1);
  } catch (const AvisynthError& error) {
    return Report(error.msg, 1);
  } catch (const std::exception& error) {
    return Report(error.what(), 1);
  }
}
