// A frame in plain memory for the benchmarks that call kernels directly,
// laid out as the host lays out its frames: every plane starts on a 64-byte
// boundary and its pitch is the row size rounded up to 64.
#ifndef LEVELWISE_BENCH_BUFFER_FRAME_H
#define LEVELWISE_BENCH_BUFFER_FRAME_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "avisynth.h"
#include "correction/filter_settings.h"
#include "correction/frame_statistics.h"
#include "correction/kernels.h"
#include "embedded_host/memory_clip.h"
#include "frame_formats.h"

struct BufferPlane {
  uint8_t* first_row;
  ptrdiff_t pitch;
  int row_bytes;
  int height;
};

class BufferFrame {
 public:
  // Every byte zero.
  explicit BufferFrame(const VideoInfo& vi);
  // The rows of `content`, packed as MemoryClip takes them.
  BufferFrame(const VideoInfo& vi, const embedded_host::FramePlanes& content);
  BufferFrame(BufferFrame&&) = default;
  BufferFrame(const BufferFrame&) = delete;
  BufferFrame& operator=(const BufferFrame&) = delete;

  int plane_count() const { return plane_count_; }
  const BufferPlane& plane(int i) const { return planes_[static_cast<size_t>(i)]; }

 private:
  std::vector<uint8_t> storage_;
  std::array<BufferPlane, 3> planes_{};
  int plane_count_ = 0;
};

// BufferFrames of gradients plus noise, as many as DistinctFrameCount asks.
std::vector<BufferFrame> GradientBufferFrames(const VideoInfo& vi);

// The statistics of a frame of `format` as the filter gathers them, with
// the kernels of `kernels`.
correction::FrameStatistics StatisticsOf(const BufferFrame& frame, const BenchFormat& format,
                                         correction::MeasureMode mode,
                                         const correction::KernelSet& kernels);

#endif
