/*
 * Builds the benchmarks' source frames. Each plane, or each RGB32 colour channel, is a diagonal
 * ramp over 24..216 with small noise added from a xorshift generator. The frame index sets every
 * ramp's phase and the noise seed, so a given index always gives the same frame and different
 * indices give different frames. GradientFrames calls GradientFrame once per index, and
 * DistinctFrameCount works out, from the bytes of one frame, how many such frames a benchmark
 * cycles through.
 */
#include "synthetic_frames.h"

#include <algorithm>
#include <cstdint>

#include "embedded_host/frames.h"

using embedded_host::FramePlanes;
using embedded_host::GeometryOf;
using embedded_host::PlaneGeometry;

namespace {

constexpr double kCacheBytes = 32.0 * 1024 * 1024;
constexpr int kMinimumFrames = 4;

// A small fast generator: the noise only has to look random to a histogram.
struct Noise {
  uint32_t state;
  int Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int>(state >> 28) - 8;  // -8..7
  }
};

// A diagonal ramp from 24 to 216 whose direction and phase depend on the
// plane (or channel) and the frame.
struct Ramp {
  int x_step;
  int y_step;
  int phase;
  int Level(int x, int y, int span) const {
    // The position wraps within span, and adding span before the second % keeps it in 0..span-1
    // even when the first remainder is negative. The level 24 + position * 192 / span therefore
    // runs from 24 up to at most 215, and the noise of -8..7 keeps it inside 16..222 before the
    // clamp.
    const int position = ((x * x_step + y * y_step + phase) % span + span) % span;
    return 24 + position * 192 / span;
  }
};

uint8_t Sample(const Ramp& ramp, int x, int y, int span, Noise& noise) {
  return static_cast<uint8_t>(std::clamp(ramp.Level(x, y, span) + noise.Next(), 0, 255));
}

void FillPlane(std::vector<uint8_t>& bytes, int row_size, int rows, int plane, int frame,
               Noise& noise) {
  // Planes step differently: plane 0 moves 1 per column and 2 per row, plane 1 moves 2 and 1,
  // plane 2 moves 3 and 2. For plane 0 the largest position, (row_size - 1) + 2 * (rows - 1),
  // stays below span, so that plane rises once across its area without wrapping.
  const Ramp ramp{1 + plane, 2 - plane % 2, frame * 97 + plane * 31};
  const int span = row_size + 2 * rows;
  bytes.resize(static_cast<size_t>(row_size) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < row_size; ++x)
      bytes[static_cast<size_t>(y) * row_size + x] = Sample(ramp, x, y, span, noise);
  }
}

// B, G and R follow ramps of their own; A is opaque.
void FillPixels(std::vector<uint8_t>& bytes, int width, int rows, int frame, Noise& noise) {
  const Ramp ramps[3] = {{1, 2, frame * 97}, {2, 1, frame * 61 + 40}, {1, 1, frame * 29 + 80}};
  const int span = width + 2 * rows;
  bytes.resize(static_cast<size_t>(width) * 4 * rows);
  uint8_t* pixel = bytes.data();
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x, pixel += 4) {
      for (int c = 0; c < 3; ++c)
        pixel[c] = Sample(ramps[c], x, y, span, noise);
      pixel[3] = 255;
    }
  }
}

FramePlanes GradientFrame(const VideoInfo& vi, int frame) {
  const PlaneGeometry geometry = GeometryOf(vi);
  // One generator per frame, seeded from the frame index and carried on from plane to plane, so
  // each plane's noise depends on the planes filled before it.
  Noise noise{0x9E3779B9u + static_cast<uint32_t>(frame) * 7919u};
  FramePlanes planes;
  if (vi.IsRGB32()) {
    FillPixels(planes[0], vi.width, vi.height, frame, noise);
    return planes;
  }
  for (int i = 0; i < geometry.plane_count; ++i)
    FillPlane(planes[i], geometry.row_size[i], geometry.height[i], i, frame, noise);
  return planes;
}

double FrameBytes(const VideoInfo& vi) {
  const PlaneGeometry geometry = GeometryOf(vi);
  double bytes = 0;
  for (int i = 0; i < geometry.plane_count; ++i)
    bytes += static_cast<double>(geometry.row_size[i]) * geometry.height[i];
  return bytes;
}

}  // namespace

int DistinctFrameCount(const VideoInfo& vi, int bytes_per_sample) {
  const double frame_bytes = FrameBytes(vi) * bytes_per_sample;
  // Example: if the planes of a 1920x1080 4:2:0 frame total 3,110,400 bytes, then 67,108,864 /
  // 3,110,400 = 21.57, which truncates to 21 and gives 22 frames. At two bytes per sample it gives
  // 10.78, so 11 frames.
  const int to_exceed_cache = static_cast<int>(2 * kCacheBytes / frame_bytes) + 1;
  return std::max(kMinimumFrames, to_exceed_cache);
}

std::vector<FramePlanes> GradientFrames(const VideoInfo& vi, int count) {
  std::vector<FramePlanes> frames;
  frames.reserve(static_cast<size_t>(count));
  for (int frame = 0; frame < count; ++frame)
    frames.push_back(GradientFrame(vi, frame));
  return frames;
}
