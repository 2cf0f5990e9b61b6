// The source clip the filter reads: it serves the stream's frames as host
// frames, by frame number, in whatever order they are asked for.
#ifndef LEVELWISE_TONEWRIGHT_FILTER_STREAM_CLIP_H
#define LEVELWISE_TONEWRIGHT_FILTER_STREAM_CLIP_H

#include "avisynth.h"
#include "input/frame_supply.h"
#include "stream/stream_format.h"

namespace tonewright {

class StreamClip final : public IClip {
 public:
  StreamClip(const stream::StreamFormat& format, int frame_count, bool top_field_first,
             FrameSupply& supply);

  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override;
  bool __stdcall GetParity(int) override { return top_field_first_; }
  // Streams carry no audio.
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
