/*
 * Rebuilds the output that a correction decision implies for one frame, then compares it byte for
 * byte with the frame the plug-in returned. OutputFollowsDecision builds the level and chroma maps
 * from the decision and describes each source plane as a SourcePlane. It hands each plane to
 * PlaneMatches, which writes the expected plane into a shared scratch buffer with CopyPlane,
 * MapRGB32 or MapPlane, then compares rows. RGB32 is one interleaved plane; any other format is
 * taken as three planes, with chroma of half width and half height.
 */
#include "report/output_check.h"

#include <cstring>
#include <vector>

#include "correction/level_map.h"

namespace tonewright {

namespace {

// Bgra is four bytes per pixel, and Plane is one byte per sample.
enum class Samples { Bgra, Plane };

// One plane of the source frame: `width` samples or pixels across.
struct SourcePlane {
  int selector;
  Samples samples;
  int width;
  int height;
  const correction::ByteMap* map;  // none: copied unchanged
};

// The plane is written out by the same output kernels the plug-in uses, then
// compared row by row with the host frame.
bool PlaneMatches(const PVideoFrame& output, const PVideoFrame& source, const SourcePlane& plane,
                  std::vector<uint8_t>& expected) {
  // A 100-pixel RGB32 row gives a row_bytes of 400; a planar row of 100 samples gives 100.
  const ptrdiff_t row_bytes = ptrdiff_t{plane.width} * (plane.samples == Samples::Bgra ? 4 : 1);
  // expected is packed with pitch row_bytes and is reused across planes, so assign resizes it and
  // zeroes it for each plane.
  expected.assign(static_cast<size_t>(row_bytes) * static_cast<size_t>(plane.height), 0);
  const uint8_t* source_rows = source->GetReadPtr(plane.selector);
  const ptrdiff_t source_pitch = source->GetPitch(plane.selector);
  // With no map the plane is copied unchanged, which is the expected output for a frame the
  // decision leaves as it is.
  if (!plane.map) {
    correction::CopyPlane(source_rows, source_pitch, expected.data(), row_bytes, row_bytes,
                          plane.height);
  } else if (plane.samples == Samples::Bgra) {
    correction::MapRGB32(source_rows, source_pitch, expected.data(), row_bytes, plane.width,
                         plane.height, *plane.map);
  } else {
    correction::MapPlane(source_rows, source_pitch, expected.data(), row_bytes, plane.width,
                         plane.height, *plane.map);
  }
  const uint8_t* rows = output->GetReadPtr(plane.selector);
  const ptrdiff_t pitch = output->GetPitch(plane.selector);
  // Rows are compared over row_bytes only, so padding in the output's pitch is ignored; the first
  // row that differs returns false.
  for (int y = 0; y < plane.height; ++y) {
    if (std::memcmp(rows + y * pitch, expected.data() + y * row_bytes,
                    static_cast<size_t>(row_bytes)) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool OutputFollowsDecision(const PVideoFrame& output, const PVideoFrame& source,
                           const VideoInfo& vi, const correction::CorrectionDecision& decision,
                           const correction::FilterSettings& settings) {
  const bool corrected = decision.apply_correction;
  // The level map depends on the decision's black point and gain and on the settings' min and max;
  // the chroma map depends on the gain alone.
  const correction::ByteMap level_map = correction::BuildLevelMap(
      decision.black_point_used, decision.gain, settings.min, settings.max);
  const correction::ByteMap chroma_map = correction::BuildChromaMap(decision.gain);
  std::vector<uint8_t> expected;
  if (vi.IsRGB32()) {
    const SourcePlane bgra{DEFAULT_PLANE, Samples::Bgra, vi.width, vi.height,
                           corrected ? &level_map : nullptr};
    return PlaneMatches(output, source, bgra, expected);
  }
  const correction::ByteMap* chroma = corrected ? &chroma_map : nullptr;
  // Chroma sizes use integer halving: a 721x481 frame gives 360x240 U and V planes.
  const SourcePlane planes[] = {
      {PLANAR_Y, Samples::Plane, vi.width, vi.height, corrected ? &level_map : nullptr},
      {PLANAR_U, Samples::Plane, vi.width / 2, vi.height / 2, chroma},
      {PLANAR_V, Samples::Plane, vi.width / 2, vi.height / 2, chroma},
  };
  for (const SourcePlane& plane : planes) {
    // Planes are checked in the order Y, U, V, and the first mismatch ends the check.
    if (!PlaneMatches(output, source, plane, expected)) return false;
  }
  return true;
}

}  // namespace tonewright
