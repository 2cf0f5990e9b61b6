// The VapourSynth plug-in in the test core against the independent
// reference filter: every frame of story clips in each accepted format,
// for each of the end-to-end settings, requested in order one at a time.
#include <gtest/gtest.h>

#include "end_to_end/story.h"
#include "vapoursynth/support/story_clips.h"

namespace {

using namespace vs_test;

constexpr int kFrames = 24;

class SequentialOutput : public testing::TestWithParam<std::tuple<FormatCase, SettingsCase>> {};

TEST_P(SequentialOutput, MatchesTheReference) {
  const auto& [format, settings] = GetParam();
  VsSession session;
  const std::vector<Planes> frames = StoryFrames(format, kFrames);
  MemorySource source(session, ClipOf(format.format_id, format.width, format.height, frames));
  VsSession::Call call = session.Levelwise(source.node(), vs_test::ArgumentsOf(settings.settings));
  ASSERT_TRUE(call.clip) << call.error;

  const std::vector<Planes> expected = ReferenceOutputs(format, settings.settings, frames);
  const std::vector<OutputFrame> outputs = session.Frames(call.clip.get(), Ascending(kFrames));
  for (int n = 0; n < kFrames; ++n) {
    ASSERT_EQ(outputs[n].planes, expected[n]) << "frame " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, SequentialOutput,
                         testing::Combine(testing::ValuesIn(AcceptedFormats()),
                                          testing::ValuesIn(Settings())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
