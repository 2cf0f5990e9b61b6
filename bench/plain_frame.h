// A frame in plain memory for the benchmarks that call kernels directly,
// laid out as the host lays out its frames: every plane starts on a 64-byte
// boundary and its pitch is the row size rounded up to 64.
#ifndef LEVELWISE_BENCH_PLAIN_FRAME_H
#define LEVELWISE_BENCH_PLAIN_FRAME_H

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

struct PlainPlane {
  uint8_t* first_row;
  ptrdiff_t pitch;
  int row_bytes;
  int height;
};

class PlainFrame {
 public:
  // Every byte zero.
  explicit PlainFrame(const VideoInfo& vi);
  // The rows of `content`, packed as MemoryClip takes them.
  PlainFrame(const VideoInfo& vi, const embedded_host::FramePlanes& content);
  PlainFrame(PlainFrame&&) = default;
  PlainFrame(const PlainFrame&) = delete;
  PlainFrame& operator=(const PlainFrame&) = delete;

  int plane_count() const { return plane_count_; }
  const PlainPlane& plane(int i) const { return planes_[static_cast<size_t>(i)]; }

 private:
  std::vector<uint8_t> storage_;
  std::array<PlainPlane, 3> planes_{};
  int plane_count_ = 0;
};

// PlainFrames of gradients plus noise, as many as DistinctFrameCount asks.
std::vector<PlainFrame> GradientPlainFrames(const VideoInfo& vi);

// The statistics of a frame of `format` as the filter gathers them, with
// the kernels of `kernels`.
correction::FrameStatistics StatisticsOf(const PlainFrame& frame, const FrameFormat& format,
                                         correction::MeasureMode mode,
                                         const correction::KernelSet& kernels);

#endif
