// The report drawn over time: a frame's own levels and the black point it was
// written with on the level scale, the gain in a panel of its own below, a
// mark at every scene change, and the requests that were copied unchanged
// shaded.
#ifndef LEVELWISE_TONEWRIGHT_REPORT_DECISION_PLOT_H
#define LEVELWISE_TONEWRIGHT_REPORT_DECISION_PLOT_H

#include <string>
#include <vector>

#include "pictures/rgb_image.h"
#include "report/report_table.h"

namespace tonewright {

// 1200 x 600 pixels; `caption` goes after the title.
pictures::RgbImage PlotDecisions(const std::vector<ReportRow>& rows, const std::string& caption);

}  // namespace tonewright

#endif
