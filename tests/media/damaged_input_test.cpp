// A packet damaged in the middle of a clip is handled as the ffmpeg program
// handles it: the decoder conceals the damage and goes on, giving the very
// frames the ffmpeg program gives, and the damage is counted.
#include <gtest/gtest.h>

#include <string>

#include "media/media_source.h"
#include "media_clips.h"

namespace {

TEST(DamagedInput, DecodingGoesOnAsTheFfmpegProgramGoesOn) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string damaged = folder.Path("damaged.ts");
  MakeDamagedClip(folder.Path("clip.ts"), damaged);

  media::MediaSource source(damaged);
  std::vector<uint8_t> frame(160 * 120 * 3 / 2);
  const std::vector<media::Plane> planes = {
      {frame.data(), 160}, {frame.data() + 160 * 120, 80}, {frame.data() + 160 * 150, 80}};
  std::vector<std::string> ours;
  media::FrameInfo info;
  while (source.NextFrame(info)) {
    source.CopyFrame(planes);
    ours.emplace_back(frame.begin(), frame.end());
  }
  EXPECT_GT(source.damaged_packets(), 0);
  EXPECT_NE(source.DamageNotice().find("damaged packet"), std::string::npos);
  const std::vector<std::string> theirs = FfmpegFrames(damaged, "yuv420p", frame.size());
  ASSERT_EQ(ours.size(), theirs.size());
  EXPECT_GE(ours.size(), 45u);
  for (size_t n = 0; n < ours.size(); ++n)
    EXPECT_TRUE(ours[n] == theirs[n]) << "frame " << n;
}

}  // namespace
