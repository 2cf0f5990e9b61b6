// One run of the tool, from the parsed command line to the written output.
#ifndef LEVELWISE_TONEWRIGHT_RUN_TONEWRIGHT_H
#define LEVELWISE_TONEWRIGHT_RUN_TONEWRIGHT_H

#include "command/command_line.h"

namespace tonewright {

// Returns the exit status of a run that did not fail; failures throw
// ToolError, UsageError or stream::StreamError with the one line to report.
int RunTonewright(const CommandLine& line);

}  // namespace tonewright

#endif
