// Just enough drawing for the plot and the picture sheet: rectangles, thick
// lines, and numbers in a small built-in digit font.
#ifndef LEVELWISE_SAMPLE_DRAWING_H
#define LEVELWISE_SAMPLE_DRAWING_H

#include <string>

#include "rgb_image.h"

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

#endif
