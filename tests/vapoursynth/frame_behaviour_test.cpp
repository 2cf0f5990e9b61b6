// What a frame carries beside its pixels, and what happens around it: the
// source's properties pass through; frames marked limited range are
// corrected with 16 and 235 where the call leaves min and max out, with one
// note in the core's log per filter; and a failed source frame fails the
// frames that depend on it with the source's own message, and no others.
#include <gtest/gtest.h>

#include <algorithm>

#include "end_to_end/story.h"
#include "vapoursynth/support/story_clips.h"

namespace {

using namespace vs_test;

constexpr int kFrames = 20;
const FormatCase& Format() {
  return AcceptedFormats()[0];
}

TEST(FrameProperties, TheSourcesPassThrough) {
  VsSession session;
  SourceClip clip = StoryClip(Format(), kFrames);
  clip.colour_range = [](int n) { return n % 2; };
  MemorySource source(session, clip);
  const VsSession::Call call = session.Levelwise(source.node(), {{"min", 0}, {"max", 255}});
  ASSERT_TRUE(call.clip) << call.error;
  const VSAPI* vsapi = session.api();
  for (const int n : {0, 7, 19, 3}) {
    char error[256] = "";
    const VSFrame* frame = vsapi->getFrame(n, call.clip.get(), error, sizeof error);
    ASSERT_NE(frame, nullptr) << error;
    const VSMap* properties = vsapi->getFramePropertiesRO(frame);
    int read_error = 0;
    EXPECT_EQ(vsapi->mapGetInt(properties, "SourceFrame", 0, &read_error), n);
    EXPECT_EQ(vsapi->mapGetInt(properties, "_ColorRange", 0, &read_error), n % 2);
    EXPECT_EQ(read_error, 0);
    vsapi->freeFrame(frame);
  }
}

struct RangeCase {
  const char* name;
  int colour_range;  // of every frame; -1: none
  std::vector<Argument> arguments;
  int expected_min;
  int expected_max;
  const char* note;  // the log's note, or null for none
  bool rgb = false;  // an RGB24 clip rather than YUV 4:2:0
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

constexpr char kUntaggedNote[] =
    "Levelwise: YUV frames without _ColorRange are limited range, as the core's resizers take "
    "them: taking min 16 and max 235; give min and max to choose otherwise";

class ColourRange : public testing::TestWithParam<RangeCase> {};

TEST_P(ColourRange, SetsTheOutputLevelsLeftOut) {
  const RangeCase& c = GetParam();
  const FormatCase& format = c.rgb ? AcceptedFormats()[5] : Format();
  const std::vector<Planes> frames = StoryFrames(format, kFrames);
  VsSession session(2);
  SourceClip clip = ClipOf(format.format_id, format.width, format.height, frames);
  clip.colour_range = [range = c.colour_range](int) { return range; };
  MemorySource source(session, clip);
  // Two filters on one core: each notes the levels once.
  const VsSession::Call first = session.Levelwise(source.node(), c.arguments);
  const VsSession::Call second = session.Levelwise(source.node(), c.arguments);
  ASSERT_TRUE(first.clip && second.clip) << first.error;
  ReferenceSettings expected;
  expected.min = c.expected_min;
  expected.max = c.expected_max;
  EXPECT_EQ(PlanesOf(session.Frames(first.clip.get(), Ascending(kFrames))),
            ReferenceOutputs(format, expected, frames));
  session.Frames(second.clip.get(), Descending(kFrames), 4);
  const std::vector<std::string> messages = session.Messages();
  const std::string note = c.note ? std::string("1: ") + c.note : "";
  EXPECT_EQ(std::count(messages.begin(), messages.end(), note), c.note ? 2 : 0);
  EXPECT_EQ(messages.size(), c.note ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ColourRange,
    testing::Values(
        RangeCase{"Limited",
                  1,
                  {},
                  16,
                  235,
                  "Levelwise: frames marked limited range (_ColorRange 1): taking min 16 and "
                  "max 235; give min and max to choose otherwise"},
        RangeCase{"LimitedMinGiven",
                  1,
                  {{"min", 8}},
                  8,
                  235,
                  "Levelwise: frames marked limited range (_ColorRange 1): taking max 235; give "
                  "min and max to choose otherwise"},
        RangeCase{"LimitedMaxGiven",
                  1,
                  {{"max", 200}},
                  16,
                  200,
                  "Levelwise: frames marked limited range (_ColorRange 1): taking min 16; give "
                  "min and max to choose otherwise"},
        RangeCase{"LimitedBothGiven", 1, {{"min", 4}, {"max", 250}}, 4, 250, nullptr},
        RangeCase{"Full", 0, {}, 0, 255, nullptr},
        // YUV without _ColorRange is limited range, as the core's resizers
        // take it; RGB is full range.
        RangeCase{"Unmarked", -1, {}, 16, 235, kUntaggedNote},
        RangeCase{"OtherValue", 2, {}, 16, 235, kUntaggedNote},
        RangeCase{"UnmarkedRgb", -1, {}, 0, 255, nullptr, true},
        RangeCase{"LimitedRgb",
                  1,
                  {},
                  16,
                  235,
                  "Levelwise: frames marked limited range (_ColorRange 1): taking min 16 and "
                  "max 235; give min and max to choose otherwise",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// Frame f's source frame fails. A frame's decision needs the frames back to
// its scene's start, and a scene change at k is seen by comparing k with
// k-1: so frame n fails when f <= n and no scene starts after f + 1 up to
// n. Every other frame is the one a clip without the failure gives, in
// whatever order frames are asked for.
TEST(FailedSourceFrame, FailsTheFramesThatNeedItWithTheSourcesMessage) {
  const std::vector<Planes> frames = StoryFrames(Format(), kFrames);
  VsSession clean_session;
  MemorySource clean_source(clean_session,
                            ClipOf(Format().format_id, Format().width, Format().height, frames));
  const VsSession::Call clean = clean_session.Levelwise(clean_source.node());
  const std::vector<OutputFrame> expected =
      clean_session.Frames(clean.clip.get(), Ascending(kFrames));

  for (const int failing : {0, 2, 5, 13}) {
    for (const std::vector<int>& order : {Ascending(kFrames), Shuffled(kFrames, 3)}) {
      VsSession session(2);
      SourceClip clip = ClipOf(Format().format_id, Format().width, Format().height, frames);
      clip.failing_frame = failing;
      MemorySource source(session, clip);
      const VsSession::Call call = session.Levelwise(source.node());
      ASSERT_TRUE(call.clip) << call.error;
      const std::vector<FrameResult> results = session.Request(call.clip.get(), order, 3);
      for (size_t i = 0; i < order.size(); ++i) {
        const int n = order[i];
        bool fails = n >= failing;
        for (int k = failing + 2; k <= n; ++k)
          fails = fails && !expected[k].properties.scene_change;
        SCOPED_TRACE("failing " + std::to_string(failing) + ", frame " + std::to_string(n));
        if (fails) {
          EXPECT_FALSE(results[i].frame);
          EXPECT_EQ(results[i].error, clip.failure);
        } else {
          ASSERT_TRUE(results[i].frame) << results[i].error;
          EXPECT_EQ(*results[i].frame, expected[n]);
        }
      }
    }
  }
}

}  // namespace
