#include "report/decision_plot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "pictures/drawing.h"

namespace tonewright {

using pictures::DrawLine;
using pictures::DrawText;
using pictures::FillRect;
using pictures::kGrid;
using pictures::kInk;
using pictures::kPaper;
using pictures::Rgb;
using pictures::RgbImage;
using pictures::TextHeight;
using pictures::TextWidth;

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 600;
constexpr int kScale = 2;  // text: 10 x 14 pixel capitals
constexpr int kLeft = 104;
constexpr int kRight = 916;
constexpr int kLegendLeft = kRight + 24;

constexpr Rgb kCopied = {214, 214, 214};
constexpr Rgb kSceneChange = {148, 103, 189};
constexpr Rgb kBlackPoint = {120, 120, 120};
constexpr Rgb kWhitePoint = {255, 127, 14};
constexpr Rgb kMeasured = {44, 160, 44};
constexpr Rgb kBlackPointUsed = {31, 119, 180};
constexpr Rgb kGain = {214, 39, 40};

// A panel's vertical extent and the values it shows, low at the bottom, with
// a grid line at each tick.
struct Panel {
  int top;
  int height;
  double low;
  double high;
  std::vector<double> ticks;

  int bottom() const { return top + height; }
  // Values outside the scale are drawn on its edge.
  double Y(double value) const {
    const double clamped = std::clamp(value, low, high);
    return bottom() - (clamped - low) / (high - low) * height;
  }
};

// Requests along the x axis: request i covers [X(i), X(i + 1)).
struct Requests {
  int count;
  double X(double i) const { return kLeft + i * (kRight - kLeft) / std::max(count, 1); }
};

struct Series {
  const char* name;
  Rgb colour;
  int thickness;
  std::function<double(const ReportRow&)> value;
};

// 1, 2, 2.5 or 5 times a power of ten, so that `span` takes at most
// `most` steps.
double NiceStep(double span, int most) {
  const double rough = span / most;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10.0 * power;
}

// Each request is a flat step at its value, joined to the next by a riser;
// a value that is not a number leaves a gap.
void DrawSteps(RgbImage& image, const std::vector<ReportRow>& rows, const Requests& requests,
               const Panel& panel, const Series& series) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const double value = series.value(rows[i]);
    if (std::isnan(value)) continue;
    const double y = panel.Y(value);
    const double x = requests.X(static_cast<double>(i));
    DrawLine(image, x, y, requests.X(static_cast<double>(i + 1)), y, series.thickness,
             series.colour);
    if (i > 0 && !std::isnan(series.value(rows[i - 1]))) {
      DrawLine(image, x, panel.Y(series.value(rows[i - 1])), x, y, series.thickness, series.colour);
    }
  }
}

// Shading for the requests copied unchanged, a dashed mark where a scene
// starts, and the horizontal grid with its labels.
void DrawBackground(RgbImage& image, const std::vector<ReportRow>& rows, const Requests& requests,
                    const Panel& panel) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].decision.apply_correction) continue;
    const int x = static_cast<int>(std::lround(requests.X(static_cast<double>(i))));
    const int next = static_cast<int>(std::lround(requests.X(static_cast<double>(i + 1))));
    FillRect(image, x, panel.top, std::max(next - x, 1), panel.height, kCopied);
  }
  for (const double value : panel.ticks) {
    const double y = panel.Y(value);
    DrawLine(image, kLeft, y, kRight, y, 1, kGrid);
    const std::string label = ShortNumber(value);
    DrawText(image, kLeft - 10 - TextWidth(label, kScale), static_cast<int>(y) - 7, label, kScale,
             kInk);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].decision.scene_change) continue;
    const double x = requests.X(static_cast<double>(i));
    DrawLine(image, x, panel.top, x, panel.bottom(), 2, kSceneChange, 6);
  }
}

void DrawFrame(RgbImage& image, const Panel& panel) {
  DrawLine(image, kLeft, panel.top, kLeft, panel.bottom(), 2, kInk);
  DrawLine(image, kLeft, panel.bottom(), kRight, panel.bottom(), 2, kInk);
}

// The axis name turned upwards, centred on the panel, left of the labels.
void DrawAxisName(RgbImage& image, const Panel& panel, const std::string& name) {
  pictures::DrawTextUpwards(image, 12, panel.top + (panel.height + TextWidth(name, kScale)) / 2,
                            name, kScale, kInk);
}

// Legend entries stacked beside a panel, from its top.
class Legend {
 public:
  explicit Legend(const Panel& panel) : y_(panel.top + 6) {}

  void Line(RgbImage& image, const char* name, Rgb colour, int thickness, int dash = 0) {
    const double middle = y_ + 7;
    DrawLine(image, kLegendLeft, middle, kLegendLeft + 32, middle, thickness, colour, dash);
    Name(image, name);
  }

  void Box(RgbImage& image, const char* name, Rgb colour) {
    FillRect(image, kLegendLeft, y_ - 2, 32, 18, kBlackPoint);
    FillRect(image, kLegendLeft + 1, y_ - 1, 30, 16, colour);
    Name(image, name);
  }

 private:
  void Name(RgbImage& image, const char* name) {
    DrawText(image, kLegendLeft + 42, y_, name, kScale, kInk);
    y_ += 28;
  }

  int y_;
};

void DrawRequestAxis(RgbImage& image, const Requests& requests, const Panel& bottom_panel) {
  const int label_top = bottom_panel.bottom() + 10;
  if (requests.count > 0) {
    const int step = static_cast<int>(NiceStep(requests.count, 10));
    for (int i = 0; i < requests.count; i += std::max(step, 1)) {
      const double x = requests.X(i + 0.5);
      DrawLine(image, x, bottom_panel.bottom(), x, bottom_panel.bottom() + 5, 2, kInk);
      const std::string label = std::to_string(i);
      DrawText(image, static_cast<int>(x) - TextWidth(label, kScale) / 2, label_top, label, kScale,
               kInk);
    }
  }
  const std::string name = "frame request, in the order served";
  DrawText(image, (kLeft + kRight - TextWidth(name, kScale)) / 2,
           label_top + TextHeight(kScale) + 6, name, kScale, kInk);
}

// From 0 (or the lowest gain) to 1 (or the highest), in whole steps. Gains
// beyond a million either way, which only settings far outside any sensible
// range give, are drawn on the edge.
Panel GainPanel(const std::vector<ReportRow>& rows, int top, int height) {
  constexpr double kFarthest = 1e6;
  double low = 0.0;
  double high = 1.0;
  for (const ReportRow& row : rows) {
    if (std::isnan(row.decision.gain)) continue;
    low = std::max(std::min(low, row.decision.gain), -kFarthest);
    high = std::min(std::max(high, row.decision.gain), kFarthest);
  }
  const double step = NiceStep(high - low, 4);
  Panel panel{top, height, std::floor(low / step) * step, std::ceil(high / step) * step, {}};
  const long lines = std::lround((panel.high - panel.low) / step);
  for (long line = 0; line <= lines; ++line) {
    const double value = panel.low + static_cast<double>(line) * step;
    // Sums of steps such as 0.1 land next to 0 rather than on it.
    panel.ticks.push_back(std::abs(value) < step / 1000 ? 0.0 : value);
  }
  return panel;
}

}  // namespace

RgbImage PlotDecisions(const std::vector<ReportRow>& rows, const std::string& caption) {
  RgbImage image(kWidth, kHeight, kPaper);
  const Requests requests{static_cast<int>(rows.size())};
  const Panel levels{56, 300, 0.0, 255.0, {0, 64, 128, 192, 255}};
  const Panel gains = GainPanel(rows, levels.bottom() + 28, 150);

  const std::string count = std::to_string(rows.size());
  DrawText(image, 12, 14,
           "What Levelwise decided, " + count + (rows.size() == 1 ? " request: " : " requests: ") +
               caption,
           kScale, kInk);

  DrawBackground(image, rows, requests, levels);
  DrawBackground(image, rows, requests, gains);
  // Values often coincide: the white point is the measured level in max mode,
  // and the black point used is the frame's own at a scene change. So the
  // thin lines are drawn over the wide ones, and both stay visible.
  const Series level_series[] = {
      {"measured level", kMeasured, 6, [](const ReportRow& r) { return r.measured_level; }},
      {"black point used", kBlackPointUsed, 6,
       [](const ReportRow& r) { return r.decision.black_point_used; }},
      {"white point", kWhitePoint, 2, [](const ReportRow& r) { return r.white_point; }},
      {"black point", kBlackPoint, 2, [](const ReportRow& r) { return r.black_point; }},
  };
  Legend level_legend(levels);
  for (const Series& series : level_series) {
    DrawSteps(image, rows, requests, levels, series);
    level_legend.Line(image, series.name, series.colour, series.thickness);
  }
  level_legend.Line(image, "scene change", kSceneChange, 2, 6);
  const Series gain{"gain", kGain, 3, [](const ReportRow& r) { return r.decision.gain; }};
  DrawSteps(image, rows, requests, gains, gain);
  Legend gain_legend(gains);
  gain_legend.Line(image, gain.name, gain.colour, gain.thickness);
  gain_legend.Box(image, "copied unchanged", kCopied);

  for (const Panel& panel : {levels, gains})
    DrawFrame(image, panel);
  DrawAxisName(image, levels, "level");
  DrawAxisName(image, gains, "gain");
  DrawRequestAxis(image, requests, gains);
  return image;
}

}  // namespace tonewright
