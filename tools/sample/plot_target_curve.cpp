// plot_target_curve OUTPUT.png: the filter's default target curve, taken
// from the correction code itself. x is a frame's measured level, y the level
// the filter aims to move it to; the dashed line is "no change", the dotted
// verticals mark the knee's start and end.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "correction/filter_settings.h"
#include "correction/target_curve.h"
#include "pictures/drawing.h"
#include "pictures/png_file.h"

using pictures::DigitsWidth;
using pictures::DrawDigits;
using pictures::DrawLine;
using pictures::kGrid;
using pictures::kInk;
using pictures::kPaper;
using pictures::Rgb;
using pictures::RgbImage;
using pictures::WritePng;

using correction::FilterSettings;
using correction::TargetCurve;

namespace {

// Two pixels per level, so the plot square is 510 pixels for levels 0 to 255, and with the margins
// the image is 598 x 566.
constexpr int kScale = 2;
constexpr int kLeft = 56;
constexpr int kTop = 16;
constexpr int kRight = 32;
constexpr int kBottom = 40;
constexpr int kPlot = 255 * kScale;
constexpr int kDigitScale = 3;
constexpr Rgb kNoChange = {150, 150, 150};
constexpr Rgb kCurve = {31, 119, 180};
constexpr Rgb kKnee = {230, 140, 40};

double PlotX(double level) {
  return kLeft + level * kScale;
}

// Rows grow downwards, so level 0 sits on the bottom edge at row 526 and level 255 on the top edge
// at row 16.
double PlotY(double level) {
  return kTop + kPlot - level * kScale;
}

void DrawAxes(RgbImage& image) {
  for (int level : {0, 64, 128, 192, 255}) {
    DrawLine(image, PlotX(level), PlotY(0), PlotX(level), PlotY(255), 1, kGrid);
    DrawLine(image, PlotX(0), PlotY(level), PlotX(255), PlotY(level), 1, kGrid);
    const std::string label = std::to_string(level);
    // X labels are centred under each grid line, 10 pixels below the axis. Y labels end 10 pixels
    // left of the plot and are raised 7 pixels, about half a digit's height.
    DrawDigits(image, static_cast<int>(PlotX(level)) - DigitsWidth(label, kDigitScale) / 2,
               static_cast<int>(PlotY(0)) + 10, label, kDigitScale, kInk);
    DrawDigits(image, kLeft - 10 - DigitsWidth(label, kDigitScale),
               static_cast<int>(PlotY(level)) - 7, label, kDigitScale, kInk);
  }
  DrawLine(image, PlotX(0), PlotY(0), PlotX(255), PlotY(0), 2, kInk);
  DrawLine(image, PlotX(0), PlotY(0), PlotX(0), PlotY(255), 2, kInk);
}

RgbImage Plot(const FilterSettings& settings, const TargetCurve& curve) {
  RgbImage image(kLeft + kPlot + kRight, kTop + kPlot + kBottom, kPaper);
  DrawAxes(image);
  // The knee lines and the no-change diagonal are drawn before the curve, so the curve lies on top
  // where they cross.
  for (int level : {settings.start, settings.end})
    DrawLine(image, PlotX(level), PlotY(0), PlotX(level), PlotY(255), 2, kKnee, 3);
  DrawLine(image, PlotX(0), PlotY(0), PlotX(255), PlotY(255), 2, kNoChange, 8);
  // The 255 segments each join a level to the next, reading curve[0] to curve[255], so the curve
  // must hold an entry for each of the 256 levels.
  for (int level = 0; level < 255; ++level) {
    DrawLine(image, PlotX(level), PlotY(curve[level]), PlotX(level + 1), PlotY(curve[level + 1]), 4,
             kCurve);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plot_target_curve OUTPUT.png\n");
    return 2;
  }
  const FilterSettings defaults;
  // Zero-initialised, then filled by the correction code's own builder from default
  // FilterSettings.
  TargetCurve curve{};
  correction::BuildTargetCurve(defaults, curve);
  try {
    WritePng(argv[1], Plot(defaults, curve));
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "plot_target_curve: %s\n", error.what());
    return 1;
  }
  return 0;
}
