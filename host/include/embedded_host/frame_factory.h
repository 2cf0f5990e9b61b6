// Making host frames: fresh output frames for NewVideoFrame, and source frames
// whose pitch is padded or negative, as a real source may hand out.
#ifndef LEVELWISE_EMBEDDED_HOST_FRAME_FACTORY_H
#define LEVELWISE_EMBEDDED_HOST_FRAME_FACTORY_H

#include <cstdint>

#include "avisynth.h"

namespace embedded_host {

struct FrameLayout {
  int align = FRAME_ALIGN;  // plane start and pitch granularity, a power of two
  int extra_pitch = 0;      // bytes added to every pitch beyond the rounded row size
  bool bottom_up = false;   // rows stored last-first: the pitch is negative
};

// Every byte of the new frame, padding included, holds `fill`.
PVideoFrame MakeFrame(const VideoInfo& vi, const FrameLayout& layout, uint8_t fill);

}  // namespace embedded_host

#endif
