// The output video keeps the input's timestamps frame for frame: a variable
// frame rate (frames dropped here and there) survives, in Matroska with a
// lossless encoder and in MP4 with B-frames on both sides.
#include <gtest/gtest.h>

#include <string>

#include "media/media_source.h"
#include "media_clips.h"

namespace {

// 40 frames at 25 fps less every third and the 20th to 25th: gaps of
// 40, 80 and 280 ms.
constexpr const char* kVariableRate =
    "-f lavfi -i testsrc=size=64x48:rate=25:duration=1.6 "
    "-vf \"select='not(eq(mod(n,3),1))*not(between(n,20,25))'\" -vsync vfr -pix_fmt yuv420p ";

TEST(VideoTiming, VariableRateSurvivesInMatroska) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mkv");
  const std::string output = folder.Path("out.mkv");
  Ffmpeg(std::string(kVariableRate) + "-c:v ffv1 " + Quote(clip));
  media::SinkSettings settings;
  settings.video_codec = "ffv1";
  PassThrough(clip, output, settings);
  const std::vector<std::string> times = VideoTimes(clip);
  ASSERT_EQ(times.size(), 23u);
  EXPECT_EQ(VideoTimes(output), times);
}

TEST(VideoTiming, VariableRateSurvivesInMp4WithBFrames) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  if (!HaveEncoder("libx264")) GTEST_SKIP() << "the FFmpeg libraries have no libx264";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mp4");
  const std::string output = folder.Path("out.mp4");
  Ffmpeg(std::string(kVariableRate) + "-c:v libx264 -bf 3 " + Quote(clip));
  PassThrough(clip, output);
  const std::vector<std::string> times = VideoTimes(clip);
  ASSERT_EQ(times.size(), 23u);
  EXPECT_EQ(VideoTimes(output), times);
  EXPECT_EQ(Probe(output, "v:0", "stream=has_b_frames"), "has_b_frames=2\n");
}

}  // namespace
