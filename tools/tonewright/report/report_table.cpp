/*
 * Builds report rows from a frame's statistics and decision, and formats rows and single numbers
 * as text with snprintf.
 */
#include "report/report_table.h"

#include <cstdio>

namespace tonewright {

ReportRow MakeReportRow(int64_t request, int frame, const correction::FrameStatistics& stats,
                        const correction::CorrectionDecision& decision) {
  return {request, frame, stats.black_point, stats.white_point, stats.measured_level, decision};
}

std::string CsvHeader() {
  return "request,frame,black_point,white_point,measured_level,scene_change,black_point_used,"
         "gain,corrected\n";
}

std::string CsvLine(const ReportRow& row) {
  // snprintf cuts a longer line at 159 characters and does not run past the buffer; flags are
  // written as 1 or 0.
  char line[160];
  std::snprintf(line, sizeof(line), "%lld,%d,%d,%d,%d,%d,%d,%.17g,%d\n",
                static_cast<long long>(row.request), row.frame, row.black_point, row.white_point,
                row.measured_level, row.decision.scene_change ? 1 : 0,
                row.decision.black_point_used, row.decision.gain,
                row.decision.apply_correction ? 1 : 0);
  return line;
}

std::string ShortNumber(double value) {
  char text[32];
  // %g keeps six significant digits: 0.1 prints as 0.1, and 1234567 prints as 1.23457e+06.
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

}  // namespace tonewright
