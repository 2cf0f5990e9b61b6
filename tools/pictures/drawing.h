// Just enough drawing for plots and picture sheets: rectangles, thick lines,
// numbers in a small built-in digit font, and text in a built-in 5 x 7 font.
#ifndef LEVELWISE_PICTURES_DRAWING_H
#define LEVELWISE_PICTURES_DRAWING_H

#include <string>

#include "pictures/rgb_image.h"

namespace pictures {

// The colours every picture of the project shares: white paper, dark ink and
// a light grid.
inline constexpr Rgb kPaper = {255, 255, 255};
inline constexpr Rgb kInk = {40, 40, 40};
inline constexpr Rgb kGrid = {225, 225, 225};

void FillRect(RgbImage& image, int x, int y, int width, int height, Rgb colour);
// A line `thickness` pixels wide; `dash` > 0 draws dashes that long with gaps
// as long.
void DrawLine(RgbImage& image, double x0, double y0, double x1, double y1, int thickness,
              Rgb colour, int dash = 0);
// Digits only; each font pixel becomes a `scale` x `scale` block, 3 x 5
// blocks a digit. Returns the text's width in pixels.
int DrawDigits(RgbImage& image, int x, int y, const std::string& digits, int scale, Rgb colour);
int DigitsWidth(const std::string& digits, int scale);
// Pastes `picture` with its top-left corner at (x, y).
void Paste(RgbImage& image, const RgbImage& picture, int x, int y);

// Printable ASCII in a 5 x 7 font with descenders, each font pixel a `scale`
// x `scale` block; any other byte is drawn as '?'. A character takes 6
// blocks across (one is the gap) and a line 9 down, the top of the capitals
// at y. Returns the text's width in pixels.
int DrawText(RgbImage& image, int x, int y, const std::string& text, int scale, Rgb colour);
int TextWidth(const std::string& text, int scale);
int TextHeight(int scale);
// The same text turned a quarter to the left, reading upwards from (x, y),
// with the top of the capitals on the left: for a vertical axis label.
void DrawTextUpwards(RgbImage& image, int x, int y, const std::string& text, int scale, Rgb colour);

}  // namespace pictures

#endif
