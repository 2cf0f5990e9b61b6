// Levelwise for the formats the AviSynth+ plug-in does not take: 4:2:2 and
// 4:4:4, grey, samples of 9 to 16 bits and planar RGB. The tool runs the
// correction code itself, the same per-frame sequence the plug-in and the
// VapourSynth library run, with the settings the plug-in would be given,
// frames served one at a time in request order as the plug-in serves them:
// each frame's history is the one the frame requested before it left.
#ifndef LEVELWISE_TONEWRIGHT_FILTER_CORRECTION_CLIP_H
#define LEVELWISE_TONEWRIGHT_FILTER_CORRECTION_CLIP_H

#include "avisynth.h"
#include "correction/filter_settings.h"
#include "correction/frame_correction.h"
#include "stream/stream_format.h"

namespace tonewright {

class CorrectionClip final : public IClip {
 public:
  // `source` serves host frames of `format` (shared/frame_layout.h).
  CorrectionClip(const PClip& source, const stream::StreamFormat& format,
                 const correction::FilterSettings& settings);

  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override;
  bool __stdcall GetParity(int n) override { return source_->GetParity(n); }
  void __stdcall GetAudio(void*, int64_t, int64_t, IScriptEnvironment*) override {}
  int __stdcall SetCacheHints(int, int) override { return 0; }
  const VideoInfo& __stdcall GetVideoInfo() override { return source_->GetVideoInfo(); }

 private:
  PClip source_;
  stream::StreamFormat format_;
  correction::FrameCorrection correction_;
};

}  // namespace tonewright

#endif
