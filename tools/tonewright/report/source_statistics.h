// A source frame's statistics as the plug-in takes them, from the host frame
// the plug-in is handed. This is the tool's only call into the statistics
// code of the correction module.
#ifndef LEVELWISE_TONEWRIGHT_REPORT_SOURCE_STATISTICS_H
#define LEVELWISE_TONEWRIGHT_REPORT_SOURCE_STATISTICS_H

#include "avisynth.h"
#include "correction/filter_settings.h"
#include "correction/frame_statistics.h"

namespace tonewright {

correction::FrameStatistics SourceStatistics(const PVideoFrame& source, const VideoInfo& vi,
                                             correction::MeasureMode mode);

}  // namespace tonewright

#endif
