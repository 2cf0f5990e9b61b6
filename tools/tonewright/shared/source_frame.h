// A source frame as a run holds it, from the input that read it, through the
// filter that reads its pixels, to the output that repeats the rest.
#ifndef LEVELWISE_TONEWRIGHT_SHARED_SOURCE_FRAME_H
#define LEVELWISE_TONEWRIGHT_SHARED_SOURCE_FRAME_H

#include <cstdint>
#include <string>
#include <vector>

#include "avisynth.h"

namespace tonewright {

// A video file's frame as decoded: its presentation time and duration, in
// the stream's time base, and its fields.
struct FrameTiming {
  int64_t pts = 0;
  int64_t duration = 0;
  bool interlaced = false;
  bool top_field_first = false;
};

// What a source frame holds besides the pixels the filter reads, for the
// output to repeat with the frame the filter made from it.
struct FrameExtras {
  std::string parameters;     // the FRAME parameters of a YUV4MPEG2 frame
  std::vector<uint8_t> edge;  // odd sizes: the chroma samples past the host planes
  FrameTiming timing;         // a video file's
};

// Its pixels in a host frame, as the filter reads them, and its extras.
struct SourceFrame {
  PVideoFrame frame;
  FrameExtras extras;
};

}  // namespace tonewright

#endif
