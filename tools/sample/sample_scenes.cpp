#include "sample_scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ycbcr.h"

using pictures::RgbImage;

namespace {

struct Colour {
  double r, g, b;
};

Colour Mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Film grain: a fixed pseudo-random offset per pixel and frame, so the clip
// is the same on every machine.
double Grain(int x, int y, int n) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(n) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<double>(h % 5) - 2.0;
}

double Smooth(double edge0, double edge1, double v) {
  const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Hazy dusk: every level between about 30 and 95.
Colour Landscape(double x, double y, int n) {
  const double horizon = 0.62 + 0.05 * std::sin(x * 9.0) + 0.03 * std::sin(x * 23.0 + 1.0);
  Colour colour = Mix({58, 62, 84}, {82, 78, 80}, y / horizon);
  if (y > horizon) colour = Mix({34, 44, 34}, {28, 34, 28}, (y - horizon) / (1 - horizon));
  const double moon_x = 0.2 + 0.012 * n;
  const double distance = std::hypot((x - moon_x) * 16.0 / 9.0, y - 0.25);
  const double glow = 1 - Smooth(0.04, 0.16, distance);
  return Mix(colour, {104, 104, 96}, glow * (y < horizon ? 1.0 : 0.0));
}

// A dark room: a lamp's pool of light on the back wall, a table, and a
// figure crossing the room.
Colour Room(double x, double y, int n) {
  const double lamp = 1 - Smooth(0.05, 0.45, std::hypot((x - 0.7) * 16.0 / 9.0, y - 0.35));
  Colour colour = Mix({30, 24, 20}, {112, 92, 64}, lamp);
  if (y > 0.72) colour = Mix({44, 32, 24}, {60, 44, 30}, lamp);
  const double figure_x = 0.1 + 0.02 * (n - kRoomCut);
  if (std::abs(x - figure_x) < 0.05 && y > 0.3) colour = Mix(colour, {22, 22, 26}, 0.85);
  return colour;
}

Colour Scene(double x, double y, int n) {
  if (n < kRoomCut) return Landscape(x, y, n);
  if (n < kFadeStart) return Room(x, y, n);
  const double left = 1.0 - static_cast<double>(n - kFadeStart + 1) / (kFlatStart - kFadeStart);
  const Colour room = Room(x, y, n);
  return {room.r * left, room.g * left, room.b * left};
}

}  // namespace

namespace {

// Every pixel from `scene`, with the frame's grain on top.
template <class Scene>
RgbImage Draw(int n, Scene scene) {
  RgbImage image(kSampleWidth, kSampleHeight, {});
  for (int y = 0; y < kSampleHeight; ++y) {
    for (int x = 0; x < kSampleWidth; ++x) {
      const Colour c =
          scene(static_cast<double>(x) / kSampleWidth, static_cast<double>(y) / kSampleHeight);
      const double grain = Grain(x, y, n);
      image.At(x, y) = {ClampToByte(c.r + grain), ClampToByte(c.g + grain),
                        ClampToByte(c.b + grain)};
    }
  }
  return image;
}

}  // namespace

RgbImage SampleFrame(int n) {
  if (n >= kFlatStart) return RgbImage(kSampleWidth, kSampleHeight, {64, 64, 64});
  return Draw(n, [n](double x, double y) { return Scene(x, y, n); });
}

namespace {

// 0 before the fade, rising to 1 over `length` frames from kFadeInStart.
double FadeInLight(int n, int length) {
  return std::clamp(static_cast<double>(n - kFadeInStart) / length, 0.0, 1.0);
}

}  // namespace

RgbImage FadeInFrame(int n) {
  const double light = FadeInLight(n, kFadeInLength);
  return Draw(n, [n, light](double x, double y) {
    const Colour room = Room(x, y, kRoomCut + n);
    return Colour{room.r * light, room.g * light, room.b * light};
  });
}

RgbImage LitFadeInFrame(int n) {
  // The figure has walked out of the room before the fade ends, so the held
  // frames differ by their grain alone.
  const double light = 2.0 * FadeInLight(n, kLitFadeInLength);
  const int figure_frame = kRoomCut + std::min(n, kFadeInStart + kLitFadeInLength);
  return Draw(n, [light, figure_frame](double x, double y) {
    if (y < 0.1 || y >= 0.9) return Colour{-8, -8, -8};  // black bars, below the grain
    const Colour room = Room(x, y, figure_frame);
    return Colour{room.r * light, room.g * light, room.b * light};
  });
}
