// The plug-in's correction run again beside it: the correction code's
// per-frame sequence (correction/frame_sequence.h) on each source frame the
// plug-in was handed, with the settings it was given, in the same request
// order, writing into frames of its own. So every request's statistics and
// decision are the ones the plug-in had, and what the plug-in returned can
// be checked against what the sequence wrote.
#ifndef LEVELWISE_TONEWRIGHT_REPORT_FRAME_REPLAY_H
#define LEVELWISE_TONEWRIGHT_REPORT_FRAME_REPLAY_H

#include <array>
#include <cstdint>
#include <vector>

#include "avisynth.h"
#include "correction/filter_settings.h"
#include "correction/frame_correction.h"
#include "correction/frame_planes.h"
#include "correction/frame_sequence.h"
#include "stream/stream_format.h"

namespace tonewright {

class FrameReplay {
 public:
  // Frames of `format`, in host frames (shared/frame_layout.h).
  FrameReplay(const correction::FilterSettings& settings, const stream::StreamFormat& format);

  struct Request {
    correction::CorrectedFrame corrected;
    // True when `output` holds, in every sample the plug-in writes, what the
    // sequence wrote.
    bool output_matches;
  };

  // The next request, on `source`, whose output the plug-in gave as `output`.
  Request Next(const PVideoFrame& source, const PVideoFrame& output);

  const correction::FilterSettings& settings() const { return correction_.settings(); }

 private:
  correction::FrameCorrection correction_;
  stream::StreamFormat format_;
  std::array<std::vector<uint8_t>, 3> written_;
  correction::OutputFramePlanes written_planes_;
};

}  // namespace tonewright

#endif
