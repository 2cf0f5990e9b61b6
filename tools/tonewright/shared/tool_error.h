// The two kinds of failure the tool reports: a mistake on the command line
// (exit status 2) and anything that goes wrong with the input, the plug-in or
// the output (exit status 1). Either is one line on stderr. The stream
// library's own StreamError counts as the second kind.
#ifndef LEVELWISE_TONEWRIGHT_SHARED_TOOL_ERROR_H
#define LEVELWISE_TONEWRIGHT_SHARED_TOOL_ERROR_H

#include <cstdio>
#include <stdexcept>
#include <string>

#include "stream/text.h"

namespace tonewright {

struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct UsageError : ToolError {
  using ToolError::ToolError;
};

// Every line the tool prints on stderr, errors and warnings alike, goes out
// here. Messages carry outside text (file names, option values, stream text,
// the plug-in's own words), so the whole line is made printable: no byte of
// it can act on a terminal or split it in two (ErrorCases.OutsideTextIsShownPrintable).
inline void ReportLine(const std::string& text) {
  std::fprintf(stderr, "tonewright: %s\n", stream::Printable(text).c_str());
}

}  // namespace tonewright

#endif
