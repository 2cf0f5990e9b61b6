// A plain 8-bit RGB picture, row after row, as the picture tools build it and
// the PNG writer stores it.
#ifndef LEVELWISE_PICTURES_RGB_IMAGE_H
#define LEVELWISE_PICTURES_RGB_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  RgbImage() = default;
  RgbImage(int w, int h, Rgb fill)
      : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace pictures

#endif
