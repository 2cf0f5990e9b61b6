/*
 * Tests the loaded Levelwise filter's IClip surface against a source clip from MakeSource, whose
 * memory records every frame and audio request it receives. Video info, parity and audio are
 * expected to come straight from the source, and cache hints and the version get fixed answers.
 * Each frame request must reach the source exactly once, in the order made. The tests also check
 * that every visible byte of a new frame is written and row padding is left alone, and that filter
 * objects built on one clip keep separate histories. Releasing a filter and its frames must drop
 * every reference, and two threads on one object must not lose a request.
 */
#include <gtest/gtest.h>

#include <thread>

#include "embedded_host/live_objects.h"
#include "support/loaded_plugin.h"
#include "support/test_clips.h"

namespace {

using embedded_host::FramePlanes;
using embedded_host::LiveClips;
using embedded_host::LiveFrames;
using embedded_host::ScriptEnvironment;

// Frame i gets seed 100 + i, so a count of 3 gives seeds 100, 101 and 102, and every call with the
// same vi and count builds the same seeds.
std::vector<FramePlanes> RandomFrames(const VideoInfo& vi, int count) {
  std::vector<FramePlanes> frames;
  for (int i = 0; i < count; ++i)
    frames.push_back(RandomFrame(vi, 100 + i));
  return frames;
}

TEST(ClipInterface, VideoInfoIsTheSourcesFieldByField) {
  VideoInfo vi = MakeVideoInfo(VideoInfo::CS_YV12, 70, 30);
  // The rate 30000/1001 and image_type 5 are set explicitly so that the source's VideoInfo differs
  // from one built from defaults, which each field below must reproduce.
  vi.fps_numerator = 30000;
  vi.fps_denominator = 1001;
  vi.image_type = 5;
  SourceClip source = MakeSource(vi, RandomFrames(vi, 3));
  const VideoInfo& expected = source.clip->GetVideoInfo();
  PClip filter = Levelwise(source.clip);
  const VideoInfo& got = filter->GetVideoInfo();
  EXPECT_EQ(got.width, expected.width);
  EXPECT_EQ(got.height, expected.height);
  EXPECT_EQ(got.fps_numerator, expected.fps_numerator);
  EXPECT_EQ(got.fps_denominator, expected.fps_denominator);
  EXPECT_EQ(got.num_frames, expected.num_frames);
  EXPECT_EQ(got.pixel_type, expected.pixel_type);
  EXPECT_EQ(got.audio_samples_per_second, expected.audio_samples_per_second);
  EXPECT_EQ(got.sample_type, expected.sample_type);
  EXPECT_EQ(got.num_audio_samples, expected.num_audio_samples);
  EXPECT_EQ(got.nchannels, expected.nchannels);
  EXPECT_EQ(got.image_type, expected.image_type);
}

TEST(ClipInterface, ParityAndAudioComeFromTheSource) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 4, 2);
  SourceClip source = MakeSource(vi, RandomFrames(vi, 4));
  PClip filter = Levelwise(source.clip);
  // 1000 and -1 lie outside the 4-frame clip; the filter must answer exactly as the source does
  // there too, not clamp or reject the number.
  for (int n : {0, 1, 2, 3, 1000, -1}) {
    EXPECT_EQ(filter->GetParity(n), source.clip->GetParity(n)) << "frame " << n;
  }
  // The source must see this very buffer pointer with start 1000 and count 16, and exactly one
  // request; its first byte then holding 1000 & 0xFF, which is 232, shows the source's data landed
  // in the caller's buffer.
  uint8_t buffer[16] = {};
  filter->GetAudio(buffer, 1000, 16, &Plugin().env);
  const auto requests = source.memory->AudioRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].buffer, buffer);
  EXPECT_EQ(requests[0].start, 1000);
  EXPECT_EQ(requests[0].count, 16);
  EXPECT_EQ(buffer[0], 1000 & 0xFF);
}

TEST(ClipInterface, CacheHintsAreAnsweredWithZeroAndVersionIsTen) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 4, 2);
  SourceClip source = MakeSource(vi, RandomFrames(vi, 1));
  PClip filter = Levelwise(source.clip);
  // Ordinary hints sit beside negative and very large values; every pair, whatever it means, must
  // be answered with 0.
  const int hints[][2] = {{0, 0},  {1, 100}, {2, 0},   {12, 0},
                          {13, 1}, {31, 0},  {-1, -1}, {1 << 20, 7}};
  for (const auto& hint : hints) {
    EXPECT_EQ(filter->SetCacheHints(hint[0], hint[1]), 0) << hint[0] << ", " << hint[1];
  }
  EXPECT_EQ(filter->GetVersion(), 10);
}

TEST(ClipInterface, EachFrameRequestAsksTheSourceOnceForTheSameFrame) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_YV12, 6, 4);
  SourceClip source = MakeSource(vi, RandomFrames(vi, 5));
  PClip filter = Levelwise(source.clip);
  // The order has repeats (3 and 1 twice) and out-of-range numbers (9 and -2); the recorded
  // requests must equal it exactly, so nothing is cached between calls and no number is altered.
  const std::vector<int> order = {3, 0, 3, 4, 1, 1, 9, -2};
  for (int n : order)
    filter->GetFrame(n, &Plugin().env);
  EXPECT_EQ(source.memory->Requests(), order);
}

// Widths that divide evenly by 64 (64, 128) are mixed with ragged ones (70, 7, 1), in both packed
// RGB32 and planar YV12, so row ends of every kind are covered.
struct WidthCase {
  unsigned pixel_type;
  int width;
  int height;
  // Names the case for gtest output, for example "70x5 RGB32"; any pixel type other than YV12
  // prints as RGB32.
  friend void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.width << 'x' << c.height << (c.pixel_type == VideoInfo::CS_YV12 ? " YV12" : " RGB32");
  }
};

class EveryByteWritten : public testing::TestWithParam<WidthCase> {};

// Frames from two hosts whose new frames start as different canary bytes must
// agree on every visible byte (none was left unwritten), and the padding
// after each row must still hold the canary (nothing was written past a row).
TEST_P(EveryByteWritten, VisibleBytesAgreeAcrossCanariesAndPaddingIsUntouched) {
  const VideoInfo vi =
      MakeVideoInfo(static_cast<int>(GetParam().pixel_type), GetParam().width, GetParam().height);
  const std::vector<FramePlanes> frames = RandomFrames(vi, 3);
  SourceClip source = MakeSource(vi, frames);
  // Two filter objects on one source keep the canaries apart: low is always asked through the 0x00
  // host and high through the 0xFF host.
  PClip low = Levelwise(source.clip);
  PClip high = Levelwise(source.clip);
  ScriptEnvironment zero_canary(0x00);
  ScriptEnvironment full_canary(0xFF);
  for (int n = 0; n < 3; ++n) {
    PVideoFrame a = low->GetFrame(n, &zero_canary);
    PVideoFrame b = high->GetFrame(n, &full_canary);
    EXPECT_EQ(ReadPlanes(a, vi), ReadPlanes(b, vi)) << "frame " << n;
    EXPECT_TRUE(PaddingHolds(a, vi, 0x00)) << "frame " << n;
    EXPECT_TRUE(PaddingHolds(b, vi, 0xFF)) << "frame " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, EveryByteWritten,
    testing::Values(WidthCase{VideoInfo::CS_BGR32, 64, 3}, WidthCase{VideoInfo::CS_BGR32, 70, 5},
                    WidthCase{VideoInfo::CS_BGR32, 1, 1}, WidthCase{VideoInfo::CS_YV12, 128, 4},
                    WidthCase{VideoInfo::CS_YV12, 70, 6}, WidthCase{VideoInfo::CS_YV12, 7, 5}));

TEST(ClipInterface, FilterObjectsOfOneClipKeepSeparateHistories) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 33, 9);
  SourceClip source = MakeSource(vi, RandomFrames(vi, 4));
  ScriptEnvironment& env = Plugin().env;

  // A fresh filter asked for 0, 1, 2 in turn gives the reference output for an undisturbed
  // history.
  PClip alone = Levelwise(source.clip);
  std::vector<FramePlanes> expected;
  for (int n : {0, 1, 2})
    expected.push_back(ReadPlanes(alone->GetFrame(n, &env), vi));

  PClip first = Levelwise(source.clip);
  PClip second = Levelwise(source.clip);
  // The first filter's requests (3, then 2 and 0, then 1) are interleaved with the second's 0, 1,
  // 2; the second must still match the reference, so no history is shared between the objects.
  first->GetFrame(3, &env);
  EXPECT_EQ(ReadPlanes(second->GetFrame(0, &env), vi), expected[0]);
  first->GetFrame(2, &env);
  first->GetFrame(0, &env);
  EXPECT_EQ(ReadPlanes(second->GetFrame(1, &env), vi), expected[1]);
  first->GetFrame(1, &env);
  EXPECT_EQ(ReadPlanes(second->GetFrame(2, &env), vi), expected[2]);
}

TEST(ClipInterface, ReleasingTheFilterAndItsFramesLeavesNoReference) {
  const long clips_before = LiveClips();
  const long frames_before = LiveFrames();
  {
    const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_YV12, 70, 8);
    SourceClip source = MakeSource(vi, RandomFrames(vi, 2));
    PClip filter = Levelwise(source.clip, {{"p", AVSValue("median")}});
    PVideoFrame kept = filter->GetFrame(1, &Plugin().env);
    filter->GetFrame(0, &Plugin().env);
    // Inside the scope the source and the filter are the two new clips, and only kept holds a
    // frame, because the result of GetFrame(0) was discarded at once.
    EXPECT_EQ(LiveClips(), clips_before + 2);
    EXPECT_EQ(LiveFrames(), frames_before + 1);
  }
  // Leaving the scope released source, filter and kept, so both counts must be back where they
  // started.
  EXPECT_EQ(LiveClips(), clips_before);
  EXPECT_EQ(LiveFrames(), frames_before);
}

// A host that forces one object onto several threads must not corrupt it:
// requests are serialised, so every request still reaches the source once.
TEST(ClipInterface, ConcurrentRequestsOnOneObjectAreServedOneAtATime) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_YV12, 70, 20);
  SourceClip source = MakeSource(vi, RandomFrames(vi, 4));
  PClip filter = Levelwise(source.clip);
  // Each thread uses its own ScriptEnvironment on the shared filter; 2 threads times 50 requests
  // cycling over frames 0 to 3 must leave 100 recorded requests.
  auto request_many = [&] {
    ScriptEnvironment env;
    for (int i = 0; i < 50; ++i)
      filter->GetFrame(i % 4, &env);
  };
  std::thread first(request_many);
  std::thread second(request_many);
  first.join();
  second.join();
  EXPECT_EQ(source.memory->Requests().size(), 100u);
}

}  // namespace
