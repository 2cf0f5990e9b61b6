#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "embedded_host/frames.h"
#include "embedded_host/live_objects.h"
#include "embedded_host/script_environment.h"
#include "support/test_clips.h"

namespace {

using embedded_host::FrameLayout;
using embedded_host::MakeFrame;
using embedded_host::MakeUnfilledFrame;
using embedded_host::ScriptEnvironment;

struct PlaneCase {
  unsigned pixel_type;
  int width;
  int height;
  int plane;
  int row_size;
  int plane_height;
  int pitch_at_64;
};

TEST(NewVideoFrame, PlanesAreAlignedAndPitchesAreRoundedRowSizes) {
  const PlaneCase cases[] = {
      {VideoInfo::CS_BGR32, 16, 3, 0, 64, 3, 64},
      {VideoInfo::CS_BGR32, 17, 3, 0, 68, 3, 128},
      {VideoInfo::CS_YV12, 70, 6, PLANAR_Y, 70, 6, 128},
      {VideoInfo::CS_YV12, 70, 6, PLANAR_U, 35, 3, 64},
      {VideoInfo::CS_YV12, 7, 5, PLANAR_V, 3, 2, 64},
      {VideoInfo::CS_YV12, 1, 1, PLANAR_U, 0, 0, 0},
  };
  ScriptEnvironment env(0x5A);
  for (const PlaneCase& c : cases) {
    const VideoInfo vi = MakeVideoInfo(static_cast<int>(c.pixel_type), c.width, c.height);
    PVideoFrame frame = env.NewVideoFrame(vi, 64);
    EXPECT_EQ(frame->GetRowSize(c.plane), c.row_size);
    EXPECT_EQ(frame->GetHeight(c.plane), c.plane_height);
    EXPECT_EQ(frame->GetPitch(c.plane), c.pitch_at_64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(frame->GetReadPtr(c.plane)) % 64, 0u);
    const BYTE* row = frame->GetReadPtr(c.plane);
    for (int i = 0; i < c.pitch_at_64 * c.plane_height; ++i)
      ASSERT_EQ(row[i], 0x5A);
  }
}

TEST(NewVideoFrame, OnlyASoleReferenceMayWrite) {
  ScriptEnvironment env;
  PVideoFrame frame = env.NewVideoFrame(MakeVideoInfo(VideoInfo::CS_BGR32, 4, 4));
  EXPECT_NE(frame->GetWritePtr(), nullptr);
  PVideoFrame second = frame;
  EXPECT_EQ(frame->GetWritePtr(), nullptr);
}

TEST(MakeFrame, BottomUpFramesHaveNegativePitchesOverTheSameRows) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_YV12, 10, 4);
  FrameLayout layout;
  layout.extra_pitch = 5;
  layout.bottom_up = true;
  PVideoFrame frame = MakeFrame(vi, layout, 0);
  EXPECT_EQ(frame->GetPitch(PLANAR_Y), -69);
  EXPECT_EQ(frame->GetPitch(PLANAR_U), -69);
  BYTE* first_row = frame->GetWritePtr(PLANAR_Y);
  first_row[0] = 1;
  first_row[3 * frame->GetPitch(PLANAR_Y)] = 2;  // last row, lowest in memory
  EXPECT_EQ(first_row[0], 1);
}

TEST(LiveObjects, FramesAreCountedUntilTheirLastHandleGoes) {
  const long before = embedded_host::LiveFrames();
  {
    ScriptEnvironment env;
    PVideoFrame frame = env.NewVideoFrame(MakeVideoInfo(VideoInfo::CS_YV12, 8, 8));
    PVideoFrame copy = frame;
    EXPECT_EQ(embedded_host::LiveFrames(), before + 1);
  }
  EXPECT_EQ(embedded_host::LiveFrames(), before);
}

// A released frame's buffer serves the next frame of the same size, and that
// frame holds the canary again, not what the last user wrote.
TEST(FramePool, ReusesReleasedBuffersRefilledWithTheCanary) {
  ScriptEnvironment env(0x5A);
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_YV12, 96, 10);
  const BYTE* first_bytes = nullptr;
  {
    PVideoFrame first = env.NewVideoFrame(vi, 64);
    first_bytes = first->GetReadPtr(PLANAR_Y);
    std::memset(first->GetWritePtr(PLANAR_Y), 0x11, 96);
  }
  const PVideoFrame second = env.NewVideoFrame(vi, 64);
  EXPECT_EQ(second->GetReadPtr(PLANAR_Y), first_bytes);
  EXPECT_EQ(second->GetReadPtr(PLANAR_Y)[0], 0x5A);
}

// A source that writes every row itself takes its frames unfilled from the
// same pool: the buffer a released filter output had serves it, and the
// next new frame is canary-filled again.
TEST(FramePool, ServesUnfilledFramesFromTheSameBuffers) {
  ScriptEnvironment env(0x5A);
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 64, 8);
  const BYTE* released = nullptr;
  {
    PVideoFrame output = env.NewVideoFrame(vi, 64);
    released = output->GetReadPtr();
    std::memset(output->GetWritePtr(), 0x11, 64 * 4);
  }
  {
    const PVideoFrame source = MakeUnfilledFrame(vi, {});
    EXPECT_EQ(source->GetReadPtr(), released);
    EXPECT_EQ(source->GetReadPtr()[0], 0x11);
  }
  const PVideoFrame next = env.NewVideoFrame(vi, 64);
  EXPECT_EQ(next->GetReadPtr(), released);
  EXPECT_EQ(next->GetReadPtr()[0], 0x5A);
}

TEST(FramePool, KeepsOnlyAFewBuffers) {
  ScriptEnvironment env;
  const long live_before = embedded_host::LiveFrames();
  {
    std::vector<PVideoFrame> frames;
    for (int i = 0; i < 40; ++i)
      frames.push_back(env.NewVideoFrame(MakeVideoInfo(VideoInfo::CS_BGR32, 8 + i, 4), 64));
  }
  EXPECT_EQ(embedded_host::LiveFrames(), live_before);
  EXPECT_LE(embedded_host::PooledFrameBuffers(), 8);
}

// Frames of a large memory page or more (2 MiB, commonly) are placed for
// large pages: each has every byte of its rows to itself, and those the pool
// has no room for are freed as they were taken.
TEST(FramePool, FramesAroundALargePageAreWholeAndFreedAsTaken) {
  ScriptEnvironment env;
  for (const int height : {511, 512, 513}) {
    SCOPED_TRACE(height);
    const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 1024, height);
    const size_t frame_bytes = size_t{4096} * static_cast<size_t>(height);
    {
      std::vector<PVideoFrame> frames;
      for (int i = 0; i < 10; ++i) {
        frames.push_back(env.NewVideoFrame(vi, 64));
        std::memset(frames.back()->GetWritePtr(), i, frame_bytes);
      }
      for (int i = 0; i < 10; ++i) {
        const BYTE* bytes = frames[static_cast<size_t>(i)]->GetReadPtr();
        EXPECT_EQ(bytes[0], i);
        EXPECT_EQ(bytes[frame_bytes - 1], i);
      }
    }
    EXPECT_LE(embedded_host::PooledFrameBuffers(), 8);
  }
}

// Rows and pitches are ints in the interface: a frame whose rows would not
// fit one is refused plainly instead of wrapping around.
TEST(NewVideoFrame, RefusesRowsLongerThanAnInt) {
  ScriptEnvironment env;
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 1 << 29, 1);
  try {
    env.NewVideoFrame(vi, 64);
    ADD_FAILURE() << "a frame with 2^31-byte rows was made";
  } catch (const AvisynthError& error) {
    EXPECT_STREQ(error.msg, embedded_host::kRowTooLong);
  }
}

}  // namespace
