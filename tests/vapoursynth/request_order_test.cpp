// Frame n's output and properties do not depend on which frames were asked
// for before it, how often, in what order or from how many threads: every
// way of requesting a story clip gives the reference filter's frames for
// the clip served in order, and the properties of a run in order.
#include <gtest/gtest.h>

#include "end_to_end/story.h"
#include "vapoursynth/support/story_clips.h"

namespace {

using namespace vs_test;
using vs_core::TaskOrder;

constexpr int kFrames = 30;

struct OrderCase {
  const char* name;
  std::vector<int> order;
  int in_flight;
  int threads;
  TaskOrder task_order;
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<int> Repeated() {
  return {29, 29, 5, 5, 17, 0, 29, 12, 11, 13, 12, 28, 1, 0, 3, 3, 20, 19, 21};
}

std::vector<int> EndThenAscending() {
  std::vector<int> order{kFrames - 1};
  for (int n : Ascending(kFrames))
    order.push_back(n);
  return order;
}

const std::vector<OrderCase>& OrderCases() {
  static const std::vector<OrderCase> cases = {
      {"AscendingEightInFlight", Ascending(kFrames), 8, 4, TaskOrder::Shuffled},
      {"Descending", Descending(kFrames), 1, 1, TaskOrder::Oldest},
      {"DescendingEightInFlight", Descending(kFrames), 8, 4, TaskOrder::Oldest},
      {"DescendingDeepestFirst", Descending(kFrames), 8, 2, TaskOrder::Newest},
      {"Shuffled", Shuffled(kFrames, 7), 1, 1, TaskOrder::Oldest},
      {"ShuffledManyInFlight", Shuffled(kFrames, 8), 16, 4, TaskOrder::Shuffled},
      {"RepeatedAndScattered", Repeated(), 4, 3, TaskOrder::Shuffled},
      {"EndFirstThenAll", EndThenAscending(), 2, 2, TaskOrder::Newest},
      {"TwiceShuffledAllAtOnce",
       [] {
         std::vector<int> order = Shuffled(kFrames, 9);
         for (int n : Shuffled(kFrames, 10))
           order.push_back(n);
         return order;
       }(),
       60, 4, TaskOrder::Shuffled},
  };
  return cases;
}

// Frames ahead of scene changes, within long scenes and with smoothing that
// carries from frame 0 to the end.
const std::vector<SettingsCase>& OrderSettings() {
  static const std::vector<SettingsCase> settings = {Settings()[0], Settings()[2], Settings()[6],
                                                     Settings()[9]};
  return settings;
}

class RequestOrder
    : public testing::TestWithParam<std::tuple<FormatCase, SettingsCase, OrderCase>> {};

TEST_P(RequestOrder, GivesTheFramesOfARunInOrder) {
  const auto& [format, settings, order_case] = GetParam();
  const std::vector<Planes> frames = StoryFrames(format, kFrames);
  const std::vector<Planes> expected = ReferenceOutputs(format, settings.settings, frames);

  VsSession in_order;
  MemorySource first_source(in_order,
                            ClipOf(format.format_id, format.width, format.height, frames));
  const VsSession::Call first =
      in_order.Levelwise(first_source.node(), vs_test::ArgumentsOf(settings.settings));
  ASSERT_TRUE(first.clip) << first.error;
  const std::vector<OutputFrame> sequential = in_order.Frames(first.clip.get(), Ascending(kFrames));

  VsSession session(order_case.threads);
  vs_core::SetTaskOrder(session.core(), order_case.task_order, 11);
  MemorySource source(session, ClipOf(format.format_id, format.width, format.height, frames));
  const VsSession::Call call =
      session.Levelwise(source.node(), vs_test::ArgumentsOf(settings.settings));
  ASSERT_TRUE(call.clip) << call.error;
  const std::vector<OutputFrame> outputs =
      session.Frames(call.clip.get(), order_case.order, order_case.in_flight);
  for (size_t i = 0; i < outputs.size(); ++i) {
    const int n = order_case.order[i];
    ASSERT_EQ(outputs[i].planes, expected[n]) << "request " << i << " (frame " << n << ")";
    ASSERT_EQ(outputs[i].properties, sequential[n].properties)
        << "request " << i << " (frame " << n << ")";
  }
}

const std::vector<FormatCase>& OrderFormats() {
  static const std::vector<FormatCase> formats = {AcceptedFormats()[1], AcceptedFormats()[5]};
  return formats;
}

INSTANTIATE_TEST_SUITE_P(Orders, RequestOrder,
                         testing::Combine(testing::ValuesIn(OrderFormats()),
                                          testing::ValuesIn(OrderSettings()),
                                          testing::ValuesIn(OrderCases())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name + "_" + std::get<2>(info.param).name;
                         });

// Each output request fetches its source frame once and computes the
// frame's statistics from it, so a linear pass fetches every frame once,
// with one request in flight or several. A seek to the end walks back
// through the statistics node, which fetches each frame before it once; a
// pass backwards after it fetches each frame once more, to write it.
struct FetchCase {
  const char* name;
  std::vector<std::vector<int>> passes;
  int in_flight;
  std::vector<int> fetches_after_each_pass;  // of every frame
};

TEST(SourceFetches, OncePerOutputRequestAndOncePerFrameWalkedBack) {
  const std::vector<FetchCase> cases = {
      {"AscendingOneAtATime", {Ascending(kFrames)}, 1, {1}},
      {"AscendingFourInFlight", {Ascending(kFrames)}, 4, {1}},
      {"SeekToTheEndThenBackwards", {{kFrames - 1}, Descending(kFrames)}, 1, {1, 2}},
  };
  const FormatCase& format = AcceptedFormats()[0];
  for (const FetchCase& c : cases) {
    VsSession session;
    MemorySource source(session, StoryClip(format, kFrames));
    ReferenceSettings settings;
    settings.scene = 250;
    const VsSession::Call call = session.Levelwise(source.node(), vs_test::ArgumentsOf(settings));
    ASSERT_TRUE(call.clip) << call.error;
    for (size_t pass = 0; pass < c.passes.size(); ++pass) {
      session.Frames(call.clip.get(), c.passes[pass], c.in_flight);
      for (int n = 0; n < kFrames; ++n)
        EXPECT_EQ(source.Requests(n), c.fetches_after_each_pass[pass]) << c.name << ", frame " << n;
    }
  }
}

}  // namespace
