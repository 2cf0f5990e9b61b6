// A frame's planes as plain pointers, pitches and sizes: what the per-frame
// sequence (frame_sequence.h) reads and writes, whatever host the frame
// comes from.
//
// Four layouts cover every host:
// - Yuv: planes Y, U, V, the chroma planes at their own size (4:2:0, 4:2:2,
//   4:4:4). Levels come from Y; U and V add the signature's second and
//   third runs, and are written through the chroma map.
// - Gray: plane Y alone. Levels and the signature's first run come from it;
//   the other two runs stay empty.
// - Rgb: planes R, G, B. Levels come from all three, the measured value of a
//   pixel is its brightest channel, the signature's runs are B, G, R, and
//   each plane is written through the level map: the statistics and output
//   of the interleaved layout, plane by plane.
// - Bgra: one interleaved plane of B, G, R, A bytes per pixel (8 bits only);
//   A is never read for the statistics and is copied unchanged.
// Samples of 9 to 16 bits take two bytes each, in the machine's order.
#ifndef LEVELWISE_CORRECTION_FRAME_PLANES_H
#define LEVELWISE_CORRECTION_FRAME_PLANES_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace correction {

enum class ColourFamily { Yuv, Gray, Rgb, Bgra };

struct FrameFormat {
  ColourFamily family = ColourFamily::Yuv;
  int bits = 8;  // per sample, 8 to 16
};

// The planes that give a frame's levels: Y for Yuv and Gray, R, G, B for
// Rgb, the one interleaved plane for Bgra.
constexpr int LevelPlaneCount(const FrameFormat& format) {
  return format.family == ColourFamily::Rgb ? 3 : 1;
}

// U and V, for Yuv alone.
constexpr bool HasChroma(const FrameFormat& format) {
  return format.family == ColourFamily::Yuv;
}

constexpr int PlaneCount(const FrameFormat& format) {
  return LevelPlaneCount(format) + (HasChroma(format) ? 2 : 0);
}

// The bytes of a row of `width` samples: Bgra's pixels take four, samples
// deeper than 8 bits two.
constexpr ptrdiff_t RowBytes(const FrameFormat& format, int width) {
  const int bytes = format.family == ColourFamily::Bgra ? 4 : format.bits > 8 ? 2 : 1;
  return ptrdiff_t{width} * bytes;
}

// Row y of a plane starts at rows + y * pitch; a row holds `width` samples
// (Bgra: pixels of four bytes). Bytes between a row's end and the next row
// are never read or written.
struct SourcePlane {
  const uint8_t* rows = nullptr;
  ptrdiff_t pitch = 0;
  int width = 0;
  int height = 0;
};

struct OutputPlane {
  uint8_t* rows = nullptr;
  ptrdiff_t pitch = 0;
  int width = 0;
  int height = 0;
};

// Up to three planes of one stage of the sequence, `count` of them used.
struct SourcePlanes {
  std::array<SourcePlane, 3> planes{};
  int count = 0;
};

// Source planes and the output planes they are written to, pairwise; an
// output plane has its source's size.
struct PlaneTargets {
  std::array<SourcePlane, 3> source{};
  std::array<OutputPlane, 3> output{};
  int count = 0;
};

// A whole frame at hand, its planes in the order above (Y, U, V; Y; R, G,
// B; the interleaved plane).
struct FramePlanes {
  FrameFormat format;
  std::array<SourcePlane, 3> planes{};
};

struct OutputFramePlanes {
  std::array<OutputPlane, 3> planes{};
};

}  // namespace correction

#endif
