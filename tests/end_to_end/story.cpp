/*
 * Builds the material shared by the end-to-end tests: ten frames of a short story for any clip
 * geometry, the settings and clip variants to run them under, and the request orders. Each frame's
 * noise comes from a generator seeded by its frame number, so a frame is the same whichever order
 * it is built in. All planes of one frame draw from that single generator in plane order.
 * ArgumentsOf turns ReferenceSettings into the filter's named arguments, so the plug-in and the
 * reference are given the same settings.
 */
#include "end_to_end/story.h"

#include <algorithm>
#include <random>

#include "support/test_clips.h"

using embedded_host::FrameLayout;
using embedded_host::FramePlanes;
using embedded_host::NamedArgument;

// Frame n of a short story: dim low-contrast frames, a hard cut to a bright
// scene, a fade to black, a flat grey frame and a black one.
void AppendStoryPlane(std::vector<uint8_t>& plane, int n, int width, int height, bool chroma,
                      int phase, std::mt19937& noise) {
  struct Look {
    int low;
    int high;
  };
  // Frame n uses looks[n % 10]; the last two looks, 77..77 and 0..0, give the flat grey and black
  // frames.
  const Look looks[] = {{20, 90},  {22, 92}, {21, 95}, {25, 90}, {100, 240},
                        {80, 190}, {40, 95}, {10, 45}, {77, 77}, {0, 0}};
  const Look look = looks[n % 10];
  const int spread = look.high - look.low;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A diagonal ramp across x + y; max(1, ...) keeps an empty geometry from dividing by zero.
      int value = look.low + (spread * (x + y + phase)) / std::max(1, width + height);
      // Noise is added only when spread > 0, so flat frames stay exactly flat.
      if (spread > 0) value += static_cast<int>(noise() % 9) - 4;
      // Chroma ignores the look and is 128 plus or minus 30. On frames with spread > 0, the
      // discarded luma noise draw still advances the generator for later samples.
      if (chroma) value = 128 + static_cast<int>(noise() % 61) - 30;
      plane.push_back(static_cast<uint8_t>(std::clamp(value, 0, 255)));
    }
  }
}

std::mt19937 StoryNoise(int n) {
  // Seeds differ for each n: frame 0 gets 1 and frame 1 gets 7920.
  return std::mt19937(static_cast<uint32_t>(n) * 7919u + 1u);
}

FramePlanes StoryFrame(const VideoInfo& vi, int n) {
  std::mt19937 noise = StoryNoise(n);
  const embedded_host::PlaneGeometry geometry = embedded_host::GeometryOf(vi);
  FramePlanes planes;
  for (int i = 0; i < geometry.plane_count; ++i)
    AppendStoryPlane(planes[i], n, geometry.row_size[i], geometry.height[i], i > 0, 0, noise);
  return planes;
}

VideoInfo VideoInfoOf(const ClipCase& clip) {
  return MakeVideoInfo(static_cast<int>(clip.pixel_type), clip.width, clip.height);
}

std::vector<FramePlanes> StoryFrames(const VideoInfo& vi) {
  std::vector<FramePlanes> frames;
  // Exactly ten frames, one for each look.
  for (int n = 0; n < 10; ++n)
    frames.push_back(StoryFrame(vi, n));
  return frames;
}

std::vector<NamedArgument> ArgumentsOf(const ReferenceSettings& s) {
  // The keys are the filter's argument names; float-valued angles are passed as doubles.
  return {{"p", AVSValue(s.p.c_str())},
          {"min", AVSValue(s.min)},
          {"max", AVSValue(s.max)},
          {"dynamicity", AVSValue(s.dynamicity)},
          {"scene", AVSValue(s.scene)},
          {"start", AVSValue(s.start)},
          {"end", AVSValue(s.end)},
          {"start_angle", AVSValue(s.start_angle)},
          {"end_angle", AVSValue(s.end_angle)}};
}

namespace {

// Starts from the defaults and applies the one change, so each case differs from the defaults only
// where its lambda says.
ReferenceSettings With(void (*change)(ReferenceSettings&)) {
  ReferenceSettings settings;
  change(settings);
  return settings;
}

}  // namespace

const std::vector<SettingsCase>& Settings() {
  static const std::vector<SettingsCase> settings = {
      {"Defaults", {}},
      {"Average", With([](ReferenceSettings& s) { s.p = "average"; })},
      {"Median", With([](ReferenceSettings& s) { s.p = "MEDIAN"; })},
      {"UnknownKeywordMeansAverage", With([](ReferenceSettings& s) { s.p = "avg"; })},
      {"StudioRange", With([](ReferenceSettings& s) {
         s.min = 16;
         s.max = 235;
         s.start = 40;
         s.end = 200;
       })},
      {"NeverSmoothed", With([](ReferenceSettings& s) { s.scene = 0; })},
      {"AlwaysSmoothed", With([](ReferenceSettings& s) { s.scene = 250; })},
      {"FrozenWithinScene", With([](ReferenceSettings& s) { s.dynamicity = 0; })},
      {"OwnValuesWithinScene", With([](ReferenceSettings& s) { s.dynamicity = 100; })},
      {"Extrapolating", With([](ReferenceSettings& s) { s.dynamicity = 200; })},
      {"SteepKnee", With([](ReferenceSettings& s) {
         // 4.0 and 0.0 are exact in float, so these angles lose nothing to narrowing.
         s.start_angle = 4.0f;
         s.end_angle = 0.0f;
         s.p = "median";
       })},
  };
  return settings;
}

const std::vector<ClipCase>& Clips() {
  static const std::vector<ClipCase> clips = {
      {"RGB32", VideoInfo::CS_BGR32, 37, 9, {}},
      {"RGB32Wide", VideoInfo::CS_BGR32, 64, 4, {}},
      {"RGB32PaddedBottomUp", VideoInfo::CS_BGR32, 21, 7, {16, 13, true}},
      {"YV12", VideoInfo::CS_YV12, 37, 9, {}},
      {"YV12Wide", VideoInfo::CS_YV12, 128, 6, {}},
      {"YV12PaddedBottomUp", VideoInfo::CS_YV12, 30, 11, {32, 5, true}},
      {"I420", VideoInfo::CS_I420, 37, 9, {}},
  };
  return clips;
}

const std::vector<std::vector<int>>& Orders() {
  // The second order repeats frames 4, 8 and 0 and jumps backwards, so the smoothed state follows
  // request order rather than frame number.
  static const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
      {0, 4, 4, 2, 9, 8, 8, 1, 0, 7, 6, 3},
  };
  return orders;
}
