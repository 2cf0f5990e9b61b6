/*
 * Converts between 8-bit RGB and full-range BT.601 Y'CbCr. ToRgb rounds and clamps through
 * ClampToByte, so out-of-range results such as a negative red end at 0.
 */
#include "ycbcr.h"

#include <algorithm>
#include <cmath>

using pictures::Rgb;

uint8_t ClampToByte(double value) {
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

YCbCr ToYCbCr(const Rgb& rgb) {
  const double r = rgb.r;
  const double g = rgb.g;
  const double b = rgb.b;
  return {0.299 * r + 0.587 * g + 0.114 * b, 128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
          128 + 0.5 * r - 0.418688 * g - 0.081312 * b};
}

Rgb ToRgb(const YCbCr& c) {
  return {ClampToByte(c.y + 1.402 * (c.cr - 128)),
          ClampToByte(c.y - 0.344136 * (c.cb - 128) - 0.714136 * (c.cr - 128)),
          ClampToByte(c.y + 1.772 * (c.cb - 128))};
}
