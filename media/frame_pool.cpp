/*
 * Precomputes one contiguous layout for every frame of a fixed format and size, padding each
 * plane's row pitch up to 64 bytes and placing the planes back to back. Take then hands out frames
 * whose single buffer comes from an AVBufferPool of that total size, with each plane pointer set
 * into it.
 */
#include "media/frame_pool.h"

#include <new>
#include <stdexcept>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace media {

namespace {

// Rows start on cache lines and suit any vector width the codecs use.
constexpr int kAlignment = 64;

// Rounds up to a multiple of 64: 4000 becomes 4032, 7680 stays 7680.
int AlignUp(int value) {
  return (value + kAlignment - 1) / kAlignment * kAlignment;
}

}  // namespace

FramePool::FramePool(AVPixelFormat format, int width, int height)
    : format_(format), width_(width), height_(height) {
  int linesizes[4] = {};
  if (av_image_fill_linesizes(linesizes, format, width) < 0)
    throw std::invalid_argument("no frame layout for this format and size");
  ptrdiff_t pitches[4] = {};
  for (int p = 0; p < 4; ++p) {
    // Planes the format lacks keep linesize 0, which also ends the plane loop in Take.
    linesizes_[p] = linesizes[p] > 0 ? AlignUp(linesizes[p]) : 0;
    pitches[p] = linesizes_[p];
  }
  size_t sizes[4] = {};
  if (av_image_fill_plane_sizes(sizes, format, height, pitches) < 0)
    throw std::invalid_argument("no frame layout for this format and size");
  size_t total = 0;
  for (int p = 0; p < 4; ++p) {
    // Each plane starts where the previous one's padded rows end.
    offsets_[p] = total;
    total += sizes[p];
  }
  pool_ = av_buffer_pool_init(total + kAlignment, nullptr);
  if (!pool_) throw std::bad_alloc();
}

FramePool::~FramePool() {
  av_buffer_pool_uninit(&pool_);
}

FramePtr FramePool::Take() {
  FramePtr frame = NewFrame();
  frame->buf[0] = av_buffer_pool_get(pool_);
  if (!frame->buf[0]) throw std::bad_alloc();
  for (int p = 0; p < 4 && linesizes_[p] > 0; ++p) {
    frame->data[p] = frame->buf[0]->data + offsets_[p];
    frame->linesize[p] = linesizes_[p];
  }
  frame->format = format_;
  frame->width = width_;
  frame->height = height_;
  return frame;
}

}  // namespace media
