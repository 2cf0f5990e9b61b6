// The files --report and --plot name, and the INPUT and OUTPUT operands,
// which neither may share a file with.
#ifndef LEVELWISE_TONEWRIGHT_REPORT_REPORT_FILES_H
#define LEVELWISE_TONEWRIGHT_REPORT_REPORT_FILES_H

#include <optional>
#include <string>

namespace tonewright {

struct ReportFiles {
  std::string input = "-";
  std::string output = "-";
  std::optional<std::string> report;  // the per-request CSV
  std::optional<std::string> plot;    // the same run drawn, a PNG
};

}  // namespace tonewright

#endif
