// A packet damaged in the middle of a clip is handled as the ffmpeg program
// handles it: the decoder conceals the damage and goes on, giving the very
// frames the ffmpeg program gives, and the damage is counted.
#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

struct LossCase {
  const char* name;
  const char* container;  // ffmpeg's muxer options for the clean clip
  const char* file;
  // What is done to the clean file's bytes.
  std::string (*damage)(const std::string& bytes);
  const char* reason;  // in the notice
};

std::string CutAt250000(const std::string& bytes) {
  return bytes.substr(0, 250000);
}

std::string HoleOf20000(const std::string& bytes) {
  const size_t middle = bytes.size() / 2;
  return bytes.substr(0, middle) + bytes.substr(middle + 20000);
}

std::string Zeroed20000(const std::string& bytes) {
  std::string damaged = bytes;
  std::fill_n(damaged.begin() + static_cast<ptrdiff_t>(bytes.size() / 2), 20000, '\0');
  return damaged;
}

// Frames the container lost are counted, so that the notice says how many
// of the clip's 200 are missing: a file cut short, a stretch cut out of the
// middle, a stretch zeroed. Every frame is either decoded or counted.
TEST(DamagedInput, FramesTheContainerLostAreCounted) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  const LossCase cases[] = {
      {"mkv cut short", "", "t.mkv", CutAt250000, "the file ends early"},
      {"mp4 cut short", "-movflags +faststart", "t.mp4", CutAt250000, "the file ends early"},
      {"mkv with a hole", "", "t.mkv", HoleOf20000, "the video skips over them"},
      {"mkv zeroed", "", "t.mkv", Zeroed20000, "the video skips over them"},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string clean = folder.Path(c.file);
    Ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25 -frames:v 200 -c:v mpeg4 -q:v 4 -g 25 " +
           std::string(c.container) + " " + Quote(clean));
    const std::string damaged =
        folder.Write(std::string("damaged-") + c.file, c.damage(folder.Read(c.file)));
    for (const std::string& path : {clean, damaged}) {
      media::MediaSource source(path);
      media::FrameInfo info;
      while (source.NextFrame(info)) {
      }
      if (path == clean) {
        EXPECT_EQ(source.frames_read(), 200);
        EXPECT_EQ(source.DamageNotice(), "");
        continue;
      }
      EXPECT_LT(source.frames_read(), 195);
      EXPECT_EQ(source.frames_read() + source.missing_frames(), 200);
      const std::string notice = source.DamageNotice();
      EXPECT_NE(notice.find(std::to_string(source.missing_frames()) + " frames are missing"),
                std::string::npos)
          << notice;
      EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
    }
  }
}

}  // namespace
