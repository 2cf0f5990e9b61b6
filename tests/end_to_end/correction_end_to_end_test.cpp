// The library, loaded by the embedded host, against the independent
// reference: every frame of clips with dim scenes, a cut, a fade and flat
// frames, for both colour spaces, several settings and request orders.
#include <gtest/gtest.h>

#include "end_to_end/reference_filter.h"
#include "end_to_end/story.h"
#include "support/loaded_plugin.h"
#include "support/test_clips.h"

namespace {

using embedded_host::FramePlanes;

class MatchesReference : public testing::TestWithParam<std::tuple<ClipCase, SettingsCase>> {};

TEST_P(MatchesReference, EveryFrameInEveryRequestOrder) {
  const auto& [clip, settings] = GetParam();
  const VideoInfo vi = VideoInfoOf(clip);
  const std::vector<FramePlanes> frames = StoryFrames(vi);
  SourceClip source = MakeSource(vi, frames, clip.source_layout);

  for (const std::vector<int>& order : Orders()) {
    PClip filter = Levelwise(source.clip, ArgumentsOf(settings.settings));
    ReferenceFilter reference(settings.settings, clip.pixel_type == VideoInfo::CS_BGR32, clip.width,
                              clip.height);
    for (size_t i = 0; i < order.size(); ++i) {
      const int n = order[i];
      PVideoFrame output = filter->GetFrame(n, &Plugin().env);
      ASSERT_EQ(ReadPlanes(output, vi), reference.Process(frames[n]))
          << "request " << i << " (frame " << n << ")";
      ASSERT_TRUE(PaddingHolds(output, vi, Plugin().env.canary()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Clips, MatchesReference,
                         testing::Combine(testing::ValuesIn(Clips()),
                                          testing::ValuesIn(Settings())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
