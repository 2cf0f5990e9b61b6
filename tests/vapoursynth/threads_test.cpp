// The VapourSynth plug-in under many threads at once, for ThreadSanitizer
// in CI: worker threads taking calls in a shuffled order, several host
// threads requesting at the same time from filters sharing one source, and
// seeks into one long scene from several threads at once. Every frame must
// be the one a run in order gives.
#include <gtest/gtest.h>

#include <thread>

#include "end_to_end/story.h"
#include "vapoursynth/support/story_clips.h"

namespace {

using namespace vs_test;

constexpr int kFrames = 40;
const FormatCase& Format() {
  return AcceptedFormats()[1];
}

ReferenceSettings OneLongScene() {
  ReferenceSettings settings;
  settings.scene = 250;
  return settings;
}

std::vector<int> EachThreeTimes(uint32_t seed) {
  std::vector<int> order;
  for (int round = 0; round < 3; ++round) {
    for (int n : Shuffled(kFrames, seed + static_cast<uint32_t>(round)))
      order.push_back(n);
  }
  return order;
}

void ExpectFrames(const std::vector<OutputFrame>& outputs, const std::vector<int>& order,
                  const std::vector<Planes>& expected) {
  ASSERT_EQ(outputs.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i)
    ASSERT_EQ(outputs[i].planes, expected[order[i]]) << "request " << i << ", frame " << order[i];
}

TEST(VsThreads, ManyWorkersManyRequestsInFlight) {
  const std::vector<Planes> frames = StoryFrames(Format(), kFrames);
  for (const ReferenceSettings& settings : {ReferenceSettings{}, OneLongScene()}) {
    const std::vector<Planes> expected = ReferenceOutputs(Format(), settings, frames);
    VsSession session(8);
    vs_core::SetTaskOrder(session.core(), vs_core::TaskOrder::Shuffled, 5);
    MemorySource source(session,
                        ClipOf(Format().format_id, Format().width, Format().height, frames));
    const VsSession::Call call = session.Levelwise(source.node(), vs_test::ArgumentsOf(settings));
    ASSERT_TRUE(call.clip) << call.error;
    const std::vector<int> order = EachThreeTimes(1);
    ExpectFrames(session.Frames(call.clip.get(), order, 32), order, expected);
  }
}

// Host threads of their own request from two filters over one source,
// each thread in its own order, all at the same time.
TEST(VsThreads, SeveralHostThreadsAndFiltersAtOnce) {
  const std::vector<Planes> frames = StoryFrames(Format(), kFrames);
  const ReferenceSettings median = Settings()[2].settings;
  const std::vector<Planes> expected_default = ReferenceOutputs(Format(), {}, frames);
  const std::vector<Planes> expected_median = ReferenceOutputs(Format(), median, frames);
  VsSession session(4);
  vs_core::SetTaskOrder(session.core(), vs_core::TaskOrder::Shuffled, 6);
  MemorySource source(session, ClipOf(Format().format_id, Format().width, Format().height, frames));
  const VsSession::Call first = session.Levelwise(source.node());
  const VsSession::Call second = session.Levelwise(source.node(), vs_test::ArgumentsOf(median));
  ASSERT_TRUE(first.clip && second.clip);
  std::vector<std::thread> hosts;
  for (uint32_t t = 0; t < 4; ++t) {
    hosts.emplace_back([&, t] {
      const bool on_first = t % 2 == 0;
      const std::vector<int> order = t < 2 ? EachThreeTimes(10 + t) : Descending(kFrames);
      ExpectFrames(session.Frames((on_first ? first : second).clip.get(), order, 6), order,
                   on_first ? expected_default : expected_median);
    });
  }
  for (std::thread& host : hosts)
    host.join();
}

TEST(VsThreads, SeeksIntoOneSceneFromSeveralThreads) {
  constexpr int kLong = 400;
  const std::vector<Planes> frames = StoryFrames(Format(), kLong);
  const ReferenceSettings settings = OneLongScene();
  const std::vector<Planes> expected = ReferenceOutputs(Format(), settings, frames);
  VsSession session(4);
  vs_core::SetTaskOrder(session.core(), vs_core::TaskOrder::Newest);
  MemorySource source(session, ClipOf(Format().format_id, Format().width, Format().height, frames));
  const VsSession::Call call = session.Levelwise(source.node(), vs_test::ArgumentsOf(settings));
  ASSERT_TRUE(call.clip) << call.error;
  std::vector<std::thread> hosts;
  for (int t = 0; t < 4; ++t) {
    hosts.emplace_back([&, t] {
      const std::vector<int> order = {kLong - 1 - t, kLong / 2 + t, kLong - 50 * t - 1};
      ExpectFrames(session.Frames(call.clip.get(), order, 3), order, expected);
    });
  }
  for (std::thread& host : hosts)
    host.join();
}

}  // namespace
