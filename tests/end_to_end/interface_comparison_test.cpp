// The two libraries side by side in one host: the C++ build and the C
// interface's, each in an environment of its own, the host acting as
// interface 10 and as interface 12. Their frames must agree byte for byte
// with each other and with the independent reference, in every request
// order; and a script's float literals must reach both as the host holds
// them, a 32-bit float in an interface-10 host and a double in an
// interface-12 one.
#include <gtest/gtest.h>

#include "embedded_host/interface_version.h"
#include "end_to_end/reference_filter.h"
#include "end_to_end/story.h"
#include "support/loaded_plugin.h"
#include "support/test_clips.h"

namespace {

using embedded_host::FramePlanes;
using embedded_host::InterfaceVersionScope;

std::string VersionName(int version) {
  return "Interface" + std::to_string(version);
}

class BothLibraries : public testing::TestWithParam<std::tuple<int, ClipCase, SettingsCase>> {};

TEST_P(BothLibraries, AgreeWithEachOtherAndTheReference) {
  const auto& [version, clip, settings] = GetParam();
  const InterfaceVersionScope host_version(version);
  LoadedPlugin cpp(LEVELWISE_PLUGIN_PATH);
  LoadedPlugin c(LEVELWISE_C_PLUGIN_PATH);

  const VideoInfo vi = VideoInfoOf(clip);
  const std::vector<FramePlanes> frames = StoryFrames(vi);
  SourceClip source = MakeSource(vi, frames, clip.source_layout);

  for (const std::vector<int>& order : Orders()) {
    PClip from_cpp = cpp.Levelwise(source.clip, ArgumentsOf(settings.settings));
    PClip from_c = c.Levelwise(source.clip, ArgumentsOf(settings.settings));
    ReferenceFilter reference(settings.settings, clip.pixel_type == VideoInfo::CS_BGR32, clip.width,
                              clip.height);
    for (size_t i = 0; i < order.size(); ++i) {
      const int n = order[i];
      const FramePlanes cpp_frame = ReadPlanes(from_cpp->GetFrame(n, &cpp.env), vi);
      const FramePlanes c_frame = ReadPlanes(from_c->GetFrame(n, &c.env), vi);
      ASSERT_EQ(c_frame, cpp_frame) << "request " << i << " (frame " << n << ")";
      ASSERT_EQ(cpp_frame, reference.Process(frames[n]))
          << "request " << i << " (frame " << n << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Story, BothLibraries,
                         testing::Combine(testing::Values(10, 12), testing::ValuesIn(Clips()),
                                          testing::ValuesIn(Settings())),
                         [](const auto& info) {
                           return VersionName(std::get<0>(info.param)) + "_" +
                                  std::get<1>(info.param).name + "_" + std::get<2>(info.param).name;
                         });

struct LiteralCase {
  const char* library_name;
  const char* library;
  unsigned pixel_type;
  int version;
  friend void PrintTo(const LiteralCase& c, std::ostream* os) {
    *os << c.library_name << " " << VersionName(c.version);
  }
};

class ScriptFloatLiterals : public testing::TestWithParam<LiteralCase> {};

// With end=100, start_angle=0.14 and end_angle=0.94 the target for level 50
// is 101 when the angles are doubles and 102 when they are 32-bit floats; a
// frame whose brightest level is 50 shows which the library read.
TEST_P(ScriptFloatLiterals, ReachTheLibraryAsTheHostHoldsThem) {
  const LiteralCase& param = GetParam();
  const InterfaceVersionScope host_version(param.version);
  LoadedPlugin plugin(param.library);

  const VideoInfo vi = MakeVideoInfo(static_cast<int>(param.pixel_type), 16, 4);
  FramePlanes frame = RandomFrame(vi, 5);
  for (size_t i = 0; i < frame[0].size(); ++i)
    frame[0][i] = static_cast<uint8_t>(10 + i * 41 / frame[0].size());
  for (size_t plane = 1; plane < frame.size(); ++plane)
    std::fill(frame[plane].begin(), frame[plane].end(), uint8_t{128});
  SourceClip source = MakeSource(vi, {frame});

  ReferenceSettings exact;
  exact.end = 100;
  exact.start_angle = 0.14;
  exact.end_angle = 0.94;
  ReferenceSettings narrowed = exact;
  narrowed.start_angle = double{0.14f};
  narrowed.end_angle = double{0.94f};
  const bool rgb32 = param.pixel_type == VideoInfo::CS_BGR32;
  const FramePlanes as_double = ReferenceFilter(exact, rgb32, vi.width, vi.height).Process(frame);
  const FramePlanes as_float = ReferenceFilter(narrowed, rgb32, vi.width, vi.height).Process(frame);
  ASSERT_NE(as_double, as_float) << "the case shows nothing";

  PClip filter = plugin.Levelwise(source.clip, ArgumentsOf(exact));
  EXPECT_EQ(ReadPlanes(filter->GetFrame(0, &plugin.env), vi),
            param.version >= 12 ? as_double : as_float);
}

std::vector<LiteralCase> LiteralCases() {
  std::vector<LiteralCase> cases;
  for (int version : {10, 12}) {
    for (unsigned pixel_type : {VideoInfo::CS_BGR32, VideoInfo::CS_YV12}) {
      cases.push_back({"Cpp", LEVELWISE_PLUGIN_PATH, pixel_type, version});
      cases.push_back({"C", LEVELWISE_C_PLUGIN_PATH, pixel_type, version});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Libraries, ScriptFloatLiterals, testing::ValuesIn(LiteralCases()),
                         [](const auto& info) {
                           return std::string(info.param.library_name) + "_" +
                                  (info.param.pixel_type == VideoInfo::CS_BGR32 ? "RGB32_"
                                                                                : "YV12_") +
                                  VersionName(info.param.version);
                         });

}  // namespace
