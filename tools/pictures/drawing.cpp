/*
 * Draws into an RgbImage by checking every pixel write against the image bounds, so a shape may
 * lie partly or wholly outside the image and only its inside part is drawn. FillRect, Dot and
 * Paste each do their own check. Lines are drawn as square dots stamped along the line. Digits
 * come from a 3 x 5 bitmap font, each set bit filled through FillRect as a scale x scale block.
 */
#include "pictures/drawing.h"

#include <array>
#include <cmath>

namespace pictures {

namespace {

// Rows of 3 bits, top row first, most significant bit on the left.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 2, 2, 2},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
}};

// A thickness x thickness square around (x, y); for an even thickness the extra pixel goes right
// and down: thickness 4 gives from = -1 and offsets -1..2, thickness 3 gives -1..1, thickness 1
// only 0.
void Dot(RgbImage& image, int x, int y, int thickness, Rgb colour) {
  const int from = -(thickness - 1) / 2;
  for (int dy = from; dy < from + thickness; ++dy) {
    for (int dx = from; dx < from + thickness; ++dx) {
      if (image.Contains(x + dx, y + dy)) image.At(x + dx, y + dy) = colour;
    }
  }
}

}  // namespace

void FillRect(RgbImage& image, int x, int y, int width, int height, Rgb colour) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      if (image.Contains(column, row)) image.At(column, row) = colour;
    }
  }
}

void DrawLine(RgbImage& image, double x0, double y0, double x1, double y1, int thickness,
              Rgb colour, int dash) {
  // One dot per pixel along the longer axis keeps neighbouring dots at most one pixel apart: (0,
  // 0) to (10, 3.5) gives 10 steps and 11 dots; a line of zero length gives 0 steps and one dot at
  // t = 0.
  const int steps = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0))));
  for (int i = 0; i <= steps; ++i) {
    // The dash counts dots, not distance: with dash 3, dots 0-2 are drawn, 3-5 skipped, 6-8 drawn,
    // and so on.
    if (dash > 0 && (i / dash) % 2 == 1) continue;
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    Dot(image, static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
        static_cast<int>(std::lround(y0 + (y1 - y0) * t)), thickness, colour);
  }
}

int DigitsWidth(const std::string& digits, int scale) {
  // Each digit takes 4 blocks (3 for the glyph, 1 gap) and the last gap is dropped: "12" at scale
  // 2 is 2 * 8 - 2 = 14 pixels.
  return digits.empty() ? 0 : static_cast<int>(digits.size()) * 4 * scale - scale;
}

int DrawDigits(RgbImage& image, int x, int y, const std::string& digits, int scale, Rgb colour) {
  int left = x;
  for (char c : digits) {
    if (c < '0' || c > '9') continue;
    const auto& glyph = kDigits[static_cast<size_t>(c - '0')];
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 3; ++column) {
        // 4 >> column picks bit 2 for the leftmost column and bit 0 for the rightmost, matching
        // the font's most-significant-bit-left rows.
        if (glyph[row] & (4 >> column)) {
          FillRect(image, left + column * scale, y + row * scale, scale, scale, colour);
        }
      }
    }
    left += 4 * scale;
  }
  // The returned width is computed from the string's length by DigitsWidth, not from how far
  // `left` advanced.
  return DigitsWidth(digits, scale);
}

void Paste(RgbImage& image, const RgbImage& picture, int x, int y) {
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      if (image.Contains(x + column, y + row))
        image.At(x + column, y + row) = picture.At(column, row);
    }
  }
}

}  // namespace pictures
