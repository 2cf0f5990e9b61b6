// Test material for the VapourSynth plug-in: planar clips in each accepted
// format with the end-to-end story's looks (dim scenes, a cut, a fade, flat
// frames), what the independent reference filter makes of them when frames
// are served in order, and a setting's arguments.
#ifndef LEVELWISE_TESTS_VAPOURSYNTH_STORY_CLIPS_H
#define LEVELWISE_TESTS_VAPOURSYNTH_STORY_CLIPS_H

#include <cstdint>
#include <ostream>
#include <vector>

#include "end_to_end/reference_filter.h"
#include "vapoursynth/support/memory_source.h"
#include "vapoursynth/support/vs_session.h"

namespace vs_test {

struct FormatCase {
  const char* name;
  uint32_t format_id;
  int width;
  int height;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

// Each accepted format, at sizes whose rows are shorter than the core's
// strides and whose chroma planes have odd sizes where the format allows.
const std::vector<FormatCase>& AcceptedFormats();

bool IsRgb(uint32_t format_id);
// Plane p's width and height in a frame of the format.
int PlaneWidth(uint32_t format_id, int width, int plane);
int PlaneHeight(uint32_t format_id, int height, int plane);

// Frame n of the story in the format: the looks repeat every ten frames,
// the noise differs from frame to frame.
Planes StoryPlanes(const FormatCase& format, int n);
std::vector<Planes> StoryFrames(const FormatCase& format, int count);
SourceClip StoryClip(const FormatCase& format, int count);

// The reference filter's output for `frames` served in order: RGB planes are
// interleaved to the BGRA pixels it takes and back.
std::vector<Planes> ReferenceOutputs(const FormatCase& format, const ReferenceSettings& settings,
                                     const std::vector<Planes>& frames);

std::vector<Argument> ArgumentsOf(const ReferenceSettings& settings);

// R, G and B planes as the BGRA pixels of one interleaved plane, and back.
embedded_host::FramePlanes ToBgra(const Planes& rgb);
Planes FromBgra(const embedded_host::FramePlanes& bgra);

// The planes of a list of output frames.
std::vector<Planes> PlanesOf(const std::vector<OutputFrame>& frames);

}  // namespace vs_test

#endif
