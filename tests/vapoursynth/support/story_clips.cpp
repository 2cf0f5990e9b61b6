/*
 * Builds story frames plane by plane for each accepted format and wraps them as a MemorySource
 * clip. It also gives the reference filter's output for the same frames by running one filter
 * instance over them in order, with RGB converted to interleaved BGRA and back around it.
 */
#include "vapoursynth/support/story_clips.h"

#include <random>

#include "end_to_end/story.h"

namespace vs_test {

const std::vector<FormatCase>& AcceptedFormats() {
  static const std::vector<FormatCase> formats = {
      {"YUV420P8", pfYUV420P8, 38, 10},     {"YUV420P8OddSize", pfYUV420P8, 37, 9},
      {"YUV420P8Wide", pfYUV420P8, 130, 6}, {"YUV422P8", pfYUV422P8, 30, 11},
      {"YUV444P8", pfYUV444P8, 21, 7},      {"RGB24", pfRGB24, 37, 9},
      {"RGB24Wide", pfRGB24, 66, 4},
  };
  return formats;
}

bool IsRgb(uint32_t format_id) {
  // The colour family sits in the top four bits of a VapourSynth format ID.
  return format_id >> 28 == cfRGB;
}

int PlaneWidth(uint32_t format_id, int width, int plane) {
  // Chroma widths are the luma width shifted by the horizontal subsampling. For 4:2:0 at width 37
  // that gives 18, rounding down.
  return plane == 0 ? width : width >> ((format_id >> 8) & 0xFF);
}

int PlaneHeight(uint32_t format_id, int height, int plane) {
  return plane == 0 ? height : height >> (format_id & 0xFF);
}

Planes StoryPlanes(const FormatCase& format, int n) {
  // Each frame's noise generator comes from n and is shared by its three planes, drawn in plane
  // order.
  std::mt19937 noise = StoryNoise(n);
  Planes planes;
  for (int p = 0; p < 3; ++p) {
    // Only the U and V planes of YUV formats are drawn as chroma; none of the three RGB planes
    // are.
    AppendStoryPlane(planes[p], n, PlaneWidth(format.format_id, format.width, p),
                     PlaneHeight(format.format_id, format.height, p),
                     p > 0 && !IsRgb(format.format_id), 3 * p, noise);
  }
  return planes;
}

std::vector<Planes> StoryFrames(const FormatCase& format, int count) {
  std::vector<Planes> frames;
  for (int n = 0; n < count; ++n)
    frames.push_back(StoryPlanes(format, n));
  return frames;
}

SourceClip StoryClip(const FormatCase& format, int count) {
  return ClipOf(format.format_id, format.width, format.height, StoryFrames(format, count));
}

embedded_host::FramePlanes ToBgra(const Planes& rgb) {
  embedded_host::FramePlanes bgra;
  // Alpha is set to 255 for every pixel.
  for (size_t i = 0; i < rgb[0].size(); ++i)
    bgra[0].insert(bgra[0].end(), {rgb[2][i], rgb[1][i], rgb[0][i], uint8_t{255}});
  return bgra;
}

Planes FromBgra(const embedded_host::FramePlanes& bgra) {
  Planes rgb;
  // Reads whole four-byte pixels only and drops alpha.
  for (size_t i = 0; i + 3 < bgra[0].size(); i += 4) {
    rgb[0].push_back(bgra[0][i + 2]);
    rgb[1].push_back(bgra[0][i + 1]);
    rgb[2].push_back(bgra[0][i]);
  }
  return rgb;
}

std::vector<Planes> ReferenceOutputs(const FormatCase& format, const ReferenceSettings& settings,
                                     const std::vector<Planes>& frames) {
  const bool rgb = IsRgb(format.format_id);
  // One filter serves all frames, since its output for a frame depends on the frames served before
  // it.
  ReferenceFilter reference(settings, rgb, format.width, format.height);
  std::vector<Planes> outputs;
  for (const Planes& frame : frames) {
    outputs.push_back(rgb ? FromBgra(reference.Process(ToBgra(frame))) : reference.Process(frame));
  }
  return outputs;
}

std::vector<Argument> ArgumentsOf(const ReferenceSettings& s) {
  return {{"p", s.p},
          {"min", int64_t{s.min}},
          {"max", int64_t{s.max}},
          {"dynamicity", int64_t{s.dynamicity}},
          {"scene", int64_t{s.scene}},
          {"start", int64_t{s.start}},
          {"end", int64_t{s.end}},
          {"start_angle", s.start_angle},
          {"end_angle", s.end_angle}};
}

std::vector<Planes> PlanesOf(const std::vector<OutputFrame>& frames) {
  std::vector<Planes> planes;
  for (const OutputFrame& frame : frames)
    planes.push_back(frame.planes);
  return planes;
}

}  // namespace vs_test
