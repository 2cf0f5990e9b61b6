/*
 * Converts between RGB pictures and planar frames in full-range BT.601. PictureToYuv always writes
 * 8-bit 4:2:0 bytes: luma per pixel and chroma averaged over each 2x2 block. YuvToPicture reads
 * 8-bit or deeper little-endian samples in mono or subsampled layouts and turns every pixel back
 * into RGB. HalfSize box-filters a picture to half its size.
 */
#include "yuv_picture.h"

#include "ycbcr.h"

using pictures::Rgb;
using pictures::RgbImage;

namespace {

// Sample i of a plane starting at byte `start`, at 8 bits.
double Level(const std::vector<uint8_t>& frame, size_t start, size_t i, int bits) {
  if (bits == 8) return frame[start + i];
  // Deeper samples are two bytes, low byte first, scaled down without rounding: the 10-bit code
  // 512 gives 128.0 and 513 gives 128.25, left for ToRgb to round.
  const unsigned code = frame[start + 2 * i] | frame[start + 2 * i + 1] << 8;
  return static_cast<double>(code) / (1 << (bits - 8));
}

}  // namespace

std::vector<uint8_t> PictureToYuv(const RgbImage& image, const stream::StreamFormat& format) {
  const int cw = format.ChromaWidth();
  const int ch = format.ChromaHeight();
  std::vector<uint8_t> bytes(format.FrameBytes());
  uint8_t* cb = bytes.data() + format.LumaBytes();
  uint8_t* cr = cb + format.ChromaBytes();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x)
      bytes[static_cast<size_t>(y) * image.width + x] = ClampToByte(ToYCbCr(image.At(x, y)).y);
  }
  for (int y = 0; y < ch; ++y) {
    for (int x = 0; x < cw; ++x) {
      YCbCr sum{0, 0, 0};
      int count = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          // Blocks at an odd right or bottom edge average only the pixels that exist, so count can
          // be 1 or 2.
          if (!image.Contains(2 * x + dx, 2 * y + dy)) continue;
          const YCbCr c = ToYCbCr(image.At(2 * x + dx, 2 * y + dy));
          sum = {0, sum.cb + c.cb, sum.cr + c.cr};
          ++count;
        }
      }
      cb[static_cast<size_t>(y) * cw + x] = ClampToByte(sum.cb / count);
      cr[static_cast<size_t>(y) * cw + x] = ClampToByte(sum.cr / count);
    }
  }
  return bytes;
}

RgbImage YuvToPicture(const std::vector<uint8_t>& frame, const stream::StreamFormat& format) {
  RgbImage image(format.size.width, format.size.height, {});
  const size_t u = format.LumaBytes();
  const size_t v = u + format.ChromaBytes();
  const int cw = format.ChromaWidth();
  // Chroma is halved horizontally in every layout but 4:4:4, and vertically only in 4:2:0.
  const int shift_x = format.chroma == stream::Chroma::C444 ? 0 : 1;
  const int shift_y = format.chroma == stream::Chroma::C420 ? 1 : 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const double luma = Level(frame, 0, static_cast<size_t>(y) * image.width + x, format.bits);
      if (format.chroma == stream::Chroma::Mono) {
        image.At(x, y) = ToRgb({luma, 128, 128});
        continue;
      }
      const size_t chroma = static_cast<size_t>(y >> shift_y) * cw + (x >> shift_x);
      image.At(x, y) =
          ToRgb({luma, Level(frame, u, chroma, format.bits), Level(frame, v, chroma, format.bits)});
    }
  }
  return image;
}

RgbImage HalfSize(const RgbImage& image) {
  RgbImage half(image.width / 2, image.height / 2, {});
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      int r = 0;
      int g = 0;
      int b = 0;
      for (int d = 0; d < 4; ++d) {
        const Rgb& p = image.At(2 * x + d % 2, 2 * y + d / 2);
        r += p.r;
        g += p.g;
        b += p.b;
      }
      // Adding 2 before dividing rounds to nearest: 1+2+2+2 = 7 gives 9/4 = 2. An odd last row or
      // column is left out by the halved size.
      half.At(x, y) = {static_cast<uint8_t>((r + 2) / 4), static_cast<uint8_t>((g + 2) / 4),
                       static_cast<uint8_t>((b + 2) / 4)};
    }
  }
  return half;
}
