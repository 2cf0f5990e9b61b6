// The source clip the filter reads: it serves the input's frames as host
// frames, by frame number, in whatever order they are asked for.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_SOURCE_CLIP_H
#define LEVELWISE_TONEWRIGHT_INPUT_SOURCE_CLIP_H

#include <optional>

#include "avisynth.h"
#include "input/frame_order.h"
#include "input/source_input.h"

namespace tonewright {

// The frame count the clip claims. An input's length may be known only at its
// end: until then the clip claims every frame number, and the run stops
// where the input does. With --order the clip is the frames read, as far as
// the highest one asked for: the list is checked against the input here, so
// a number outside the clip is a ToolError before anything is written.
int SourceClipLength(const std::optional<FrameOrder>& order, SourceInput& source);

class SourceClip final : public IClip {
 public:
  SourceClip(SourceInput& source, int frame_count);

  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override;
  bool __stdcall GetParity(int) override { return top_field_first_; }
  // The clip carries video alone.
  void __stdcall GetAudio(void*, int64_t, int64_t, IScriptEnvironment*) override {}
  int __stdcall SetCacheHints(int, int) override { return 0; }
  const VideoInfo& __stdcall GetVideoInfo() override { return vi_; }

 private:
  VideoInfo vi_;
  bool top_field_first_;
  FrameSupply& supply_;
};

}  // namespace tonewright

#endif
