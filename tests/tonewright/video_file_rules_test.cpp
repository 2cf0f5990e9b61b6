// What players show, and what encoders say: YUV that says nothing of its
// range is taken as limited range and written saying so; a 10-bit HEVC clip
// stays 10-bit HEVC; an encoder's own console lines keep to warnings, one
// line each, and to nothing with --quiet; what the container lost is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tool_run.h"
#include "video_clips.h"

namespace {

int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Every line on stderr is the tool's own.
bool AllTheTools(const std::string& errors) {
  size_t at = 0;
  while (at < errors.size()) {
    if (errors.compare(at, 12, "tonewright: ") != 0) return false;
    at = errors.find('\n', at) + 1;
    if (at == 0) break;
  }
  return true;
}

TEST(VideoFileRules, UntaggedYuvIsTakenAndWrittenAsLimitedRange) {
  if (!HaveFfmpeg() || !HaveEncoder("libx264")) GTEST_SKIP() << "needs ffmpeg with libx264";
  ScratchFolder folder;
  const std::string clip = folder.Path("in.mp4");
  // What the ffmpeg program writes without colour options: no range tag.
  Ffmpeg(
      "-f lavfi -i testsrc2=size=64x48:rate=25 -frames:v 4 -vf lutyuv=y=val*0.5+10 "
      "-pix_fmt yuv420p -c:v libx264 " +
      Quote(clip));
  ASSERT_EQ(Probe(clip, "v:0", "stream=color_range"), "color_range=unknown\n");
  const std::string out = folder.Path("out.mp4");
  const ToolResult run = RunToolLine(folder, Quote(clip) + " " + Quote(out));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors,
            "tonewright: limited-range input (untagged YUV is shown as limited range): taking "
            "--min 16 and --max 235; give --min and --max to choose otherwise\n");
  // Said explicitly, beside the colour description players assume for the
  // size, which H.264 needs to say the range at all.
  EXPECT_EQ(Probe(out, "v:0", "stream=color_range,color_space,color_transfer,color_primaries"),
            "color_range=tv\ncolor_space=smpte170m\ncolor_transfer=smpte170m\n"
            "color_primaries=smpte170m\n");
  // The output's luma keeps near 16 and 235, which players show, where a
  // full-range correction would have stretched it to 0 and 255.
  const std::string frames =
      CommandOutput("ffmpeg -v error -i " + Quote(out) + " -f rawvideo -pix_fmt yuv420p -");
  ASSERT_EQ(frames.size(), 4u * 64 * 48 * 3 / 2);
  std::string luma;
  for (size_t at = 0; at < frames.size(); at += 64 * 48 * 3 / 2)
    luma += frames.substr(at, 64 * 48);
  const auto [low, high] = std::minmax_element(luma.begin(), luma.end(), [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  });
  EXPECT_GE(static_cast<unsigned char>(*low), 12);
  EXPECT_LE(static_cast<unsigned char>(*high), 240);
}

TEST(VideoFileRules, ATenBitHevcClipStaysTenBitHevc) {
  if (!HaveFfmpeg() || !HaveEncoder("libx265")) GTEST_SKIP() << "needs ffmpeg with libx265";
  ScratchFolder folder;
  const std::string clip = folder.Path("in.mp4");
  Ffmpeg(
      "-f lavfi -i testsrc2=size=64x48:rate=25 -frames:v 3 -pix_fmt yuv420p10le -c:v libx265 "
      "-x265-params log-level=error " +
      Quote(clip));
  const std::string out = folder.Path("out.mp4");
  const ToolResult quiet = RunToolLine(folder, "-q " + Quote(clip) + " " + Quote(out));
  ASSERT_EQ(quiet.status, 0) << quiet.errors;
  EXPECT_EQ(quiet.errors, "");
  EXPECT_EQ(Probe(out, "v:0", "stream=codec_name,pix_fmt"),
            "codec_name=hevc\npix_fmt=yuv420p10le\n");
  // Without --quiet, x265 keeps to its warnings, each a line of the tool's.
  const ToolResult said = RunToolLine(folder, Quote(clip) + " " + Quote(folder.Path("again.mp4")));
  ASSERT_EQ(said.status, 0) << said.errors;
  EXPECT_TRUE(AllTheTools(said.errors)) << said.errors;
  EXPECT_EQ(said.errors.find("x265 [info]"), std::string::npos) << said.errors;
}

TEST(VideoFileRules, WhatTheContainerLostIsSaidInOneLine) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mkv");
  Ffmpeg("-f lavfi -i testsrc2=size=160x120:rate=25 -frames:v 100 -c:v mpeg4 -q:v 4 " +
         Quote(clip));
  const std::string bytes = folder.Read("clip.mkv");
  const std::string cut = folder.Write("cut.mkv", bytes.substr(0, bytes.size() * 2 / 3));
  const ToolResult run = RunToolLine(
      folder, "-q --video-codec ffv1 " + Quote(cut) + " " + Quote(folder.Path("out.mkv")));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(CountLines(run.errors), 1) << run.errors;
  EXPECT_NE(run.errors.find("frames are missing (the file ends early)"), std::string::npos)
      << run.errors;
}

}  // namespace
