/*
 * Sorts pixel formats into those the loaded Levelwise accepts and those it refuses. RGB32, YV12
 * and I420 must give a filter of the same pixel type that can produce frame 0. RGB24, YUY2 and Y8
 * must fail at creation with one fixed message. A refusal must leave the live clip and frame
 * counts unchanged and must not have asked the source for any frame.
 */
#include <gtest/gtest.h>

#include "embedded_host/live_objects.h"
#include "support/loaded_plugin.h"
#include "support/test_clips.h"

namespace {

using embedded_host::LiveClips;
using embedded_host::LiveFrames;

class AcceptedFormat : public testing::TestWithParam<FormatCase> {};
class RejectedFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(AcceptedFormat, CreatesAFilterOfTheSameFormat) {
  const VideoInfo vi = MakeVideoInfo(static_cast<int>(GetParam().pixel_type), 8, 4);
  SourceClip source = MakeSource(vi, {RandomFrame(vi, 1)});
  PClip filter = Levelwise(source.clip);
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->GetVideoInfo().pixel_type, vi.pixel_type);
  EXPECT_TRUE(filter->GetFrame(0, &Plugin().env));
}

TEST_P(RejectedFormat, FailsWithTheMessageAndLeavesNothingBehind) {
  const VideoInfo vi = MakeVideoInfo(static_cast<int>(GetParam().pixel_type), 8, 4);
  SourceClip source = MakeSource(vi, {RandomFrame(vi, 1)});
  // The counts are taken after the source exists, so any difference afterwards can only come from
  // the failed creation.
  const long clips_before = LiveClips();
  const long frames_before = LiveFrames();
  try {
    Levelwise(source.clip);
    FAIL() << "a " << GetParam().name << " clip was accepted";
  } catch (const AvisynthError& error) {
    EXPECT_STREQ(error.msg, "Levelwise: input colorspace must be RGB32 or YV12.");
  }
  EXPECT_EQ(LiveClips(), clips_before);
  EXPECT_EQ(LiveFrames(), frames_before);
  // An empty request log shows the format was checked before any frame was fetched.
  EXPECT_TRUE(source.memory->Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, AcceptedFormat,
                         testing::Values(FormatCase{"RGB32", VideoInfo::CS_BGR32},
                                         FormatCase{"YV12", VideoInfo::CS_YV12},
                                         FormatCase{"I420", VideoInfo::CS_I420}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Formats, RejectedFormat,
                         testing::Values(FormatCase{"RGB24", VideoInfo::CS_BGR24},
                                         FormatCase{"YUY2", VideoInfo::CS_YUY2},
                                         FormatCase{"Y8", VideoInfo::CS_Y8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
