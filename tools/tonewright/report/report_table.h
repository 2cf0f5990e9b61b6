// One row of the report per frame request, and its CSV form.
#ifndef LEVELWISE_TONEWRIGHT_REPORT_REPORT_TABLE_H
#define LEVELWISE_TONEWRIGHT_REPORT_REPORT_TABLE_H

#include <cstdint>
#include <string>

#include "correction/frame_correction.h"
#include "correction/frame_statistics.h"

namespace tonewright {

struct ReportRow {
  int64_t request = 0;  // 0, 1, 2, ... in request order
  int frame = 0;        // the frame number requested
  // The frame's own levels.
  int32_t black_point = 0;
  int32_t white_point = 0;
  int32_t measured_level = 0;
  // What the frame was written with.
  correction::CorrectionDecision decision{};
};

ReportRow MakeReportRow(int64_t request, int frame, const correction::FrameStatistics& stats,
                        const correction::CorrectionDecision& decision);

// The header line and a row's line, each ending in a newline. The gain has
// 17 significant digits, which read back as the same double.
std::string CsvHeader();
std::string CsvLine(const ReportRow& row);

// A value as a person reads it in a caption or on an axis: at most six
// significant digits, no trailing zeros.
std::string ShortNumber(double value);

}  // namespace tonewright

#endif
