// Frames for the encoder whose memory is used again once the encoder lets
// go of it: a frame of 1080p BGRA is 8 MB, and fresh memory for each would
// cost page faults for every one of its pages.
#ifndef LEVELWISE_MEDIA_FRAME_POOL_H
#define LEVELWISE_MEDIA_FRAME_POOL_H

#include <array>
#include <cstddef>

#include "media/av_pointers.h"

extern "C" {
#include <libavutil/buffer.h>
}

namespace media {

class FramePool {
 public:
  FramePool(AVPixelFormat format, int width, int height);
  ~FramePool();
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;

  // A frame of the pool's format and size whose planes are the caller's to
  // fill; throws std::bad_alloc.
  FramePtr Take();

 private:
  AVPixelFormat format_;
  int width_;
  int height_;
  std::array<int, 4> linesizes_{};
  std::array<size_t, 4> offsets_{};
  AVBufferPool* pool_ = nullptr;
};

}  // namespace media

#endif
