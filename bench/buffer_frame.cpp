/*
 * Builds frames in one padded allocation for the kernel benchmarks, and gathers a frame's
 * statistics as the filter would. The zeroing constructor lays out the planes; the content
 * constructor reuses it and then copies packed rows in. GradientBufferFrames makes one such frame
 * per content frame.
 */
#include "buffer_frame.h"

#include <cstring>

#include "embedded_host/frames.h"
#include "synthetic_frames.h"

using embedded_host::GeometryOf;
using embedded_host::PlaneGeometry;

namespace {

constexpr size_t kAlign = 64;

// Rounds up to a multiple of 64, e.g. 1000 gives 1024 and 1920 stays 1920.
size_t RoundUp(size_t value) {
  return (value + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

BufferFrame::BufferFrame(const VideoInfo& vi) {
  const PlaneGeometry geometry = GeometryOf(vi);
  size_t offsets[3] = {};
  size_t size = 0;
  for (int i = 0; i < geometry.plane_count; ++i) {
    offsets[i] = size;
    // Each plane's share is a multiple of 64, so every offset, and with it every plane start,
    // stays on a 64-byte boundary.
    size += RoundUp(static_cast<size_t>(geometry.row_size[i])) * geometry.height[i];
  }
  // The extra 64 bytes leave room to move the start up to the next boundary; assign also zeroes
  // every byte, padding included.
  storage_.assign(size + kAlign, 0);
  const auto base = reinterpret_cast<uintptr_t>(storage_.data());
  // Skips at most 63 bytes. Moving the frame moves the vector's buffer, so these pointers stay
  // valid after a move.
  uint8_t* aligned = storage_.data() + (RoundUp(base) - base);
  plane_count_ = geometry.plane_count;
  for (int i = 0; i < plane_count_; ++i) {
    planes_[i] = {aligned + offsets[i],
                  static_cast<ptrdiff_t>(RoundUp(static_cast<size_t>(geometry.row_size[i]))),
                  geometry.row_size[i], geometry.height[i]};
  }
}

BufferFrame::BufferFrame(const VideoInfo& vi, const embedded_host::FramePlanes& content)
    : BufferFrame(vi) {
  for (int i = 0; i < plane_count_; ++i) {
    const BufferPlane& p = planes_[i];
    for (int y = 0; y < p.height; ++y) {
      // Source rows lie row_bytes apart with no padding; destination rows lie pitch apart, and the
      // padding between them stays zero.
      std::memcpy(p.first_row + y * p.pitch,
                  content[i].data() + static_cast<size_t>(y) * p.row_bytes,
                  static_cast<size_t>(p.row_bytes));
    }
  }
}

std::vector<BufferFrame> GradientBufferFrames(const VideoInfo& vi) {
  std::vector<BufferFrame> frames;
  for (const auto& content : GradientFrames(vi, DistinctFrameCount(vi)))
    frames.emplace_back(vi, content);
  return frames;
}

correction::FrameStatistics StatisticsOf(const BufferFrame& frame, const BenchFormat& format,
                                         correction::MeasureMode mode,
                                         const correction::KernelSet& kernels) {
  const BufferPlane& first = frame.plane(0);
  // Only CS_BGR32 is read as one packed plane; any other type is read as three planes, luma first,
  // then chroma at half width and half height.
  if (format.pixel_type == VideoInfo::CS_BGR32) {
    return correction::RGB32Statistics(first.first_row, first.pitch, format.width, format.height,
                                       mode, kernels);
  }
  correction::FrameStatistics stats = correction::LumaStatistics(
      first.first_row, first.pitch, format.width, format.height, mode, kernels);
  const BufferPlane& u = frame.plane(1);
  const BufferPlane& v = frame.plane(2);
  correction::AddChromaRuns(u.first_row, u.pitch, v.first_row, v.pitch, format.width / 2,
                            format.height / 2, stats, kernels);
  return stats;
}
