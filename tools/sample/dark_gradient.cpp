#include "dark_gradient.h"

#include <cmath>

namespace {

// The gradient's level at a point, in 10-bit codes: 64 at the bottom to 192
// at the top, brighter towards a glow at the upper right.
double Code(int x, int y) {
  const double down = static_cast<double>(y) / (kGradientHeight - 1);
  const double glow = std::exp(-std::hypot(x - 380.0, y - 40.0) / 140.0);
  return 64.0 + 96.0 * (1.0 - down) + 32.0 * glow;
}

void Put(std::vector<uint8_t>& bytes, size_t i, unsigned code, int bits) {
  if (bits == 8) {
    bytes[i] = static_cast<uint8_t>(code >> 2);
    return;
  }
  bytes[2 * i] = static_cast<uint8_t>(code & 0xFF);
  bytes[2 * i + 1] = static_cast<uint8_t>(code >> 8);
}

}  // namespace

std::vector<uint8_t> DarkGradientFrame(const stream::StreamFormat& format) {
  std::vector<uint8_t> bytes(format.FrameBytes());
  for (int y = 0; y < kGradientHeight; ++y) {
    for (int x = 0; x < kGradientWidth; ++x) {
      Put(bytes, static_cast<size_t>(y) * kGradientWidth + x,
          static_cast<unsigned>(std::lround(Code(x, y))), format.bits);
    }
  }
  // Neutral chroma: 128 at 8 bits, 512 at 10.
  const size_t chroma_samples = 2 * format.ChromaBytes() / format.BytesPerSample();
  const size_t luma_samples = format.LumaBytes() / format.BytesPerSample();
  for (size_t i = 0; i < chroma_samples; ++i)
    Put(bytes, luma_samples + i, 512, format.bits);
  return bytes;
}
