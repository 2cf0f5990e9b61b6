// A source frame's statistics as the plug-in takes them, from the samples a
// host frame of the stream holds. This is the tool's only call into the
// statistics code of the correction module.
#ifndef LEVELWISE_TONEWRIGHT_REPORT_SOURCE_STATISTICS_H
#define LEVELWISE_TONEWRIGHT_REPORT_SOURCE_STATISTICS_H

#include "correction/filter_settings.h"
#include "correction/frame_statistics.h"
#include "stream/stream_format.h"

namespace tonewright {

correction::FrameStatistics SourceStatistics(const stream::StoredFrame& source,
                                             const stream::StreamFormat& format,
                                             correction::MeasureMode mode);

}  // namespace tonewright

#endif
