#include "filter/stream_clip.h"

#include "embedded_host/frames.h"
#include "filter/frame_layout.h"

namespace tonewright {

StreamClip::StreamClip(const stream::StreamFormat& format, int frame_count, bool top_field_first,
                       FrameSupply& supply)
    : format_(format),
      vi_(ClipInfo(format, frame_count)),
      top_field_first_(top_field_first),
      supply_(supply) {}

PVideoFrame StreamClip::GetFrame(int n, IScriptEnvironment*) {
  const auto stored = supply_.Frame(n);
  PVideoFrame frame = embedded_host::MakeFrame(vi_, {}, 0);
  FillHostFrame(*stored, format_, frame);
  return frame;
}

}  // namespace tonewright
