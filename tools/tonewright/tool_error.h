// The two kinds of failure the tool reports: a mistake on the command line
// (exit status 2) and anything that goes wrong with the input, the plug-in or
// the output (exit status 1). Either is one line on stderr. The stream
// library's own StreamError counts as the second kind.
#ifndef LEVELWISE_TONEWRIGHT_TOOL_ERROR_H
#define LEVELWISE_TONEWRIGHT_TOOL_ERROR_H

#include <stdexcept>
#include <string>

namespace tonewright {

struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct UsageError : ToolError {
  using ToolError::ToolError;
};

}  // namespace tonewright

#endif
