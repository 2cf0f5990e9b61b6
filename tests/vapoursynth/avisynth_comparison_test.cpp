// The VapourSynth plug-in against the AviSynth+ plug-in, each in its host
// (the test core and the embedded host), frames requested in order: YUV420P8
// gives the YV12 path's bytes on the same planes, and RGB24 the RGB32 path's
// bytes for the same pixels, for every setting; the angles given as doubles
// to VapourSynth and as script floats to AviSynth+ give the same frames, and
// so do integers beyond 32 bits, saturated, and the 32-bit limits.
#include <gtest/gtest.h>

#include <limits>

#include "end_to_end/story.h"
#include "support/loaded_plugin.h"
#include "support/test_clips.h"
#include "vapoursynth/support/story_clips.h"

namespace {

using namespace vs_test;
using embedded_host::NamedArgument;

constexpr int kFrames = 20;

struct HostCase {
  const char* name;
  vs_test::FormatCase format;
  unsigned pixel_type;
  friend void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }
};

// Settings written once for each host: the VapourSynth arguments and the
// AviSynth+ script arguments that mean the same.
struct ArgumentCase {
  const char* name;
  std::vector<Argument> vapoursynth;
  std::vector<NamedArgument> avisynth;
  friend void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<ArgumentCase> ArgumentCases() {
  std::vector<ArgumentCase> cases;
  for (const SettingsCase& settings : Settings()) {
    cases.push_back(
        {settings.name, vs_test::ArgumentsOf(settings.settings), ::ArgumentsOf(settings.settings)});
  }
  cases.push_back({"AnglesFromDoubles",
                   {{"start_angle", 0.1}, {"end_angle", 0.3}, {"p", std::string("median")}},
                   {{"start_angle", AVSValue(0.1f)},
                    {"end_angle", AVSValue(0.3f)},
                    {"p", AVSValue("median")}}});
  cases.push_back({"IntegersBeyond32Bits",
                   {{"min", int64_t{1} << 40}, {"max", -(int64_t{1} << 40)}, {"scene", 30}},
                   {{"min", AVSValue(std::numeric_limits<int>::max())},
                    {"max", AVSValue(std::numeric_limits<int>::min())},
                    {"scene", AVSValue(30)}}});
  return cases;
}

std::vector<Planes> AviSynthOutputs(const HostCase& host, const std::vector<Planes>& frames,
                                    const std::vector<NamedArgument>& arguments) {
  const bool rgb = host.pixel_type == VideoInfo::CS_BGR32;
  const VideoInfo vi =
      MakeVideoInfo(static_cast<int>(host.pixel_type), host.format.width, host.format.height);
  std::vector<embedded_host::FramePlanes> host_frames;
  for (const Planes& frame : frames)
    host_frames.push_back(rgb ? ToBgra(frame) : frame);
  PClip filter = Levelwise(MakeSource(vi, host_frames).clip, arguments);
  std::vector<Planes> outputs;
  for (int n = 0; n < static_cast<int>(frames.size()); ++n) {
    const embedded_host::FramePlanes planes = ReadPlanes(filter->GetFrame(n, &Plugin().env), vi);
    outputs.push_back(rgb ? FromBgra(planes) : planes);
  }
  return outputs;
}

class BothHosts : public testing::TestWithParam<std::tuple<HostCase, ArgumentCase>> {};

TEST_P(BothHosts, GiveTheSameBytes) {
  const auto& [host, arguments] = GetParam();
  const std::vector<Planes> frames = StoryFrames(host.format, kFrames);
  VsSession session;
  MemorySource source(session,
                      ClipOf(host.format.format_id, host.format.width, host.format.height, frames));
  const VsSession::Call call = session.Levelwise(source.node(), arguments.vapoursynth);
  ASSERT_TRUE(call.clip) << call.error;
  const std::vector<Planes> vapoursynth =
      PlanesOf(session.Frames(call.clip.get(), Ascending(kFrames)));
  const std::vector<Planes> avisynth = AviSynthOutputs(host, frames, arguments.avisynth);
  for (int n = 0; n < kFrames; ++n)
    ASSERT_EQ(vapoursynth[n], avisynth[n]) << "frame " << n;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, BothHosts,
    testing::Combine(
        testing::Values(HostCase{"YUV420P8", {"", pfYUV420P8, 38, 10}, VideoInfo::CS_YV12},
                        HostCase{"YUV420P8OddSize", {"", pfYUV420P8, 37, 9}, VideoInfo::CS_YV12},
                        HostCase{"RGB24", {"", pfRGB24, 37, 9}, VideoInfo::CS_BGR32}),
        testing::ValuesIn(ArgumentCases())),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// end_angle 0.1 as a double and as a script float give different target
// levels for 19 with start 13 and end 24 (150 and 151), so frames whose
// brightest level is 19 show which one the filter used.
TEST(BothHosts, AnglesAreNarrowedAsAScriptFloat) {
  const HostCase host{"YUV420P8", {"", pfYUV420P8, 16, 8}, VideoInfo::CS_YV12};
  std::vector<Planes> frames;
  for (int n = 0; n < 4; ++n) {
    Planes planes = StoryPlanes(host.format, n);
    for (size_t i = 0; i < planes[0].size(); ++i)
      planes[0][i] = static_cast<uint8_t>(2 + (i + static_cast<size_t>(n)) % 18);
    frames.push_back(planes);
  }
  VsSession session;
  MemorySource source(session,
                      ClipOf(host.format.format_id, host.format.width, host.format.height, frames));
  const VsSession::Call call =
      session.Levelwise(source.node(), {{"end_angle", 0.1}, {"start", 13}, {"end", 24}});
  ASSERT_TRUE(call.clip) << call.error;
  const std::vector<Planes> vapoursynth = PlanesOf(session.Frames(call.clip.get(), Ascending(4)));
  EXPECT_EQ(vapoursynth,
            AviSynthOutputs(
                host, frames,
                {{"end_angle", AVSValue(0.1f)}, {"start", AVSValue(13)}, {"end", AVSValue(24)}}));
  ReferenceSettings unnarrowed;
  unnarrowed.end_angle = 0.1;
  unnarrowed.start = 13;
  unnarrowed.end = 24;
  EXPECT_NE(vapoursynth, ReferenceOutputs(host.format, unnarrowed, frames));
}

}  // namespace
