// The source clip the filter reads: it serves the stream's frames as host
// frames, by frame number, in whatever order they are asked for.
#ifndef LEVELWISE_TONEWRIGHT_STREAM_CLIP_H
#define LEVELWISE_TONEWRIGHT_STREAM_CLIP_H

#include "avisynth.h"
#include "frame_supply.h"
#include "stream_format.h"

class StreamClip final : public IClip {
 public:
  StreamClip(const StreamFormat& format, int frame_count, bool top_field_first,
             FrameSupply& supply);

  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override;
  bool __stdcall GetParity(int) override { return top_field_first_; }
  // Streams carry no audio.
  void __stdcall GetAudio(void*, int64_t, int64_t, IScriptEnvironment*) override {}
  int __stdcall SetCacheHints(int, int) override { return 0; }
  const VideoInfo& __stdcall GetVideoInfo() override { return vi_; }

 private:
  StreamFormat format_;
  VideoInfo vi_;
  bool top_field_first_;
  FrameSupply& supply_;
};

#endif
