#include "filter/stream_clip.h"

namespace tonewright {

StreamClip::StreamClip(const stream::StreamFormat& format, int frame_count, bool top_field_first,
                       FrameSupply& supply)
    : vi_(ClipInfo(format, frame_count)), top_field_first_(top_field_first), supply_(supply) {}

// The supply's own host frame, shared: the filter reads it and cannot write
// it, as with a real host's cached source frames.
PVideoFrame StreamClip::GetFrame(int n, IScriptEnvironment*) {
  return supply_.Frame(n).frame;
}

}  // namespace tonewright
