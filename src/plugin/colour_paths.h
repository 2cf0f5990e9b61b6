// The two colour-space paths of a frame request, written once for every
// plug-in interface. `Frame` is the interface's view of one host frame:
// ReadPtr(plane), WritePtr(plane) and Pitch(plane) ask the host, by plane
// selector, for the plane's first row and its signed row step.
//
// Each path asks the host for pointers and pitches in a fixed order, before
// and between its passes over the samples, and a host sees exactly these
// calls; frame_access_order_test pins the order. The counting, the decision
// and the writing are the host-free correction code.
#ifndef LEVELWISE_PLUGIN_COLOUR_PATHS_H
#define LEVELWISE_PLUGIN_COLOUR_PATHS_H

#include <cstddef>
#include <cstdint>

#include "correction/frame_correction.h"
#include "correction/frame_statistics.h"
#include "correction/level_map.h"

namespace plugin {

// The host's plane selectors: 0 for the one plane of RGB32.
inline constexpr int kInterleavedPlane = 0;
inline constexpr int kPlaneY = 1;
inline constexpr int kPlaneU = 2;
inline constexpr int kPlaneV = 4;

// RGB32: statistics over B, G and R of the one interleaved plane, then the
// output through the level map (A copied) or a plain copy. Read pointer,
// write pointer and both pitches come first; the output stage asks for the
// source pointer afresh and reuses the rest.
template <class Frame>
void ProcessRGB32(correction::FrameCorrection& correction, int width, int height,
                  const Frame& source, const Frame& output) {
  const uint8_t* source_rows = source.ReadPtr(kInterleavedPlane);
  uint8_t* output_rows = output.WritePtr(kInterleavedPlane);
  const int source_pitch = source.Pitch(kInterleavedPlane);
  const int output_pitch = output.Pitch(kInterleavedPlane);

  const correction::FilterSettings& settings = correction.settings();
  const correction::FrameStatistics stats =
      correction::RGB32Statistics(source_rows, source_pitch, width, height, settings.measure_mode);
  const correction::CorrectionDecision decision = correction.Next(stats);

  source_rows = source.ReadPtr(kInterleavedPlane);
  if (decision.apply_correction) {
    const correction::ByteMap level_map = correction::BuildLevelMap(
        decision.black_point_used, decision.gain, settings.min, settings.max);
    correction::MapRGB32(source_rows, source_pitch, output_rows, output_pitch, width, height,
                         level_map);
  } else {
    // In bytes, not pixels; formed wide so that no width can overflow it.
    const ptrdiff_t row_bytes = ptrdiff_t{width} * 4;
    correction::CopyPlane(source_rows, source_pitch, output_rows, output_pitch, row_bytes, height);
  }
}

// YV12: statistics from luma (chroma feeds only the scene signature), then
// luma through the level map and chroma through the chroma map, or plain
// copies. Luma pitches and pointers come first; the chroma read pointers and
// pitches after the luma pass; the output's chroma pitches and pointers, then
// the source's chroma pointers again, only once the luma plane is written.
template <class Frame>
void ProcessYV12(correction::FrameCorrection& correction, int width, int height,
                 const Frame& source, const Frame& output) {
  const int chroma_width = width / 2;
  const int chroma_height = height / 2;

  const int source_pitch_y = source.Pitch(kPlaneY);
  const int output_pitch_y = output.Pitch(kPlaneY);
  const uint8_t* source_y = source.ReadPtr(kPlaneY);
  uint8_t* output_y = output.WritePtr(kPlaneY);

  const correction::FilterSettings& settings = correction.settings();
  correction::FrameStatistics stats =
      correction::LumaStatistics(source_y, source_pitch_y, width, height, settings.measure_mode);

  const uint8_t* source_u = source.ReadPtr(kPlaneU);
  const uint8_t* source_v = source.ReadPtr(kPlaneV);
  const int source_pitch_u = source.Pitch(kPlaneU);
  const int source_pitch_v = source.Pitch(kPlaneV);

  correction::AddChromaRuns(source_u, source_pitch_u, source_v, source_pitch_v, chroma_width,
                            chroma_height, stats);
  const correction::CorrectionDecision decision = correction.Next(stats);

  source_y = source.ReadPtr(kPlaneY);
  correction::ByteMap chroma_map{};
  if (decision.apply_correction) {
    const correction::ByteMap level_map = correction::BuildLevelMap(
        decision.black_point_used, decision.gain, settings.min, settings.max);
    chroma_map = correction::BuildChromaMap(decision.gain);
    correction::MapPlane(source_y, source_pitch_y, output_y, output_pitch_y, width, height,
                         level_map);
  } else {
    correction::CopyPlane(source_y, source_pitch_y, output_y, output_pitch_y, width, height);
  }

  const int output_pitch_u = output.Pitch(kPlaneU);
  const int output_pitch_v = output.Pitch(kPlaneV);
  uint8_t* output_u = output.WritePtr(kPlaneU);
  uint8_t* output_v = output.WritePtr(kPlaneV);
  source_u = source.ReadPtr(kPlaneU);
  source_v = source.ReadPtr(kPlaneV);
  if (decision.apply_correction) {
    correction::MapPlane(source_u, source_pitch_u, output_u, output_pitch_u, chroma_width,
                         chroma_height, chroma_map);
    correction::MapPlane(source_v, source_pitch_v, output_v, output_pitch_v, chroma_width,
                         chroma_height, chroma_map);
  } else {
    correction::CopyPlane(source_u, source_pitch_u, output_u, output_pitch_u, chroma_width,
                          chroma_height);
    correction::CopyPlane(source_v, source_pitch_v, output_v, output_pitch_v, chroma_width,
                          chroma_height);
  }
}

}  // namespace plugin

#endif
