#include "yuv_picture.h"

#include "ycbcr.h"

using pictures::Rgb;
using pictures::RgbImage;

RgbImage YuvToPicture(const std::vector<uint8_t>& frame, const stream::StreamFormat& format) {
  RgbImage image(format.size.width, format.size.height, {});
  const size_t u = format.LumaBytes();
  const size_t v = u + format.ChromaBytes();
  const int cw = format.ChromaWidth();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const size_t chroma = static_cast<size_t>(y / 2) * cw + x / 2;
      image.At(x, y) =
          ToRgb({static_cast<double>(frame[static_cast<size_t>(y) * image.width + x]),
                 static_cast<double>(frame[u + chroma]), static_cast<double>(frame[v + chroma])});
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
      half.At(x, y) = {static_cast<uint8_t>((r + 2) / 4), static_cast<uint8_t>((g + 2) / 4),
                       static_cast<uint8_t>((b + 2) / 4)};
    }
  }
  return half;
}
