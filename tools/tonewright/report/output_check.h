// Whether a frame the plug-in returned is exactly what a correction decision
// gives for its source frame: the check that the report, replayed beside the
// plug-in, tells what the plug-in really did.
#ifndef LEVELWISE_TONEWRIGHT_REPORT_OUTPUT_CHECK_H
#define LEVELWISE_TONEWRIGHT_REPORT_OUTPUT_CHECK_H

#include "avisynth.h"
#include "correction/filter_settings.h"
#include "correction/frame_correction.h"

namespace tonewright {

// True when every sample of `vi`'s size that the host frame `output` holds is
// the host frame `source`'s sample through the decision's level map (YV12
// chroma through its chroma map, RGB32 alpha unchanged), or the source's own
// sample for a frame left as it is.
bool OutputFollowsDecision(const PVideoFrame& output, const PVideoFrame& source,
                           const VideoInfo& vi, const correction::CorrectionDecision& decision,
                           const correction::FilterSettings& settings);

}  // namespace tonewright

#endif
