// What MediaSource gives the filter equals what the ffmpeg program gives
// for the same file: planar YUV (4:2:0, 4:2:2, 4:4:4) and grey at every
// depth as decoded, 8-bit RGB formats as BGRA and deeper ones as planar RGB,
// every other format converted to the nearest of these, so a user can
// reproduce any conversion with `ffmpeg -i INPUT -pix_fmt FORMAT`. Odd sizes
// included, whose chroma planes are rounded up.
#include <gtest/gtest.h>

#include <string>

#include "media/media_error.h"
#include "media/media_source.h"
#include "media_clips.h"

namespace {

using Family = media::FilterFormat::Family;

struct FormatCase {
  const char* name;
  const char* encoding;  // ffmpeg's output options for the clip
  const char* file;
  media::FilterFormat filter_format;
  const char* conversion;  // the notice, or "" for none
  // What `ffmpeg -pix_fmt` makes the same frames: JPEG-style 4:2:0 as it
  // is, since the ffmpeg program would squeeze its range into yuv420p's.
  const char* ffmpeg_format;
};

const FormatCase kFormats[] = {
    {"yuv420p", "-pix_fmt yuv420p -c:v rawvideo", "clip.nut", media::FilterFormat::Yuv420, "",
     "yuv420p"},
    {"yuvj420p", "-pix_fmt yuvj420p -c:v mjpeg -q:v 3", "clip.mkv", media::FilterFormat::Yuv420, "",
     "yuvj420p"},
    {"yuv420p10le",
     "-pix_fmt yuv420p10le -c:v ffv1",
     "clip.mkv",
     {Family::Yuv, 1, 1, 10},
     "",
     "yuv420p10le"},
    {"yuv444p", "-pix_fmt yuv444p -c:v ffv1", "clip.mkv", {Family::Yuv, 0, 0, 8}, "", "yuv444p"},
    {"yuv422p10le",
     "-pix_fmt yuv422p10le -c:v ffv1",
     "clip.mkv",
     {Family::Yuv, 1, 0, 10},
     "",
     "yuv422p10le"},
    {"yuv444p16le",
     "-pix_fmt yuv444p16le -c:v ffv1",
     "clip.mkv",
     {Family::Yuv, 0, 0, 16},
     "",
     "yuv444p16le"},
    {"gray", "-pix_fmt gray -c:v ffv1", "clip.mkv", {Family::Gray, 0, 0, 8}, "", "gray"},
    {"gray12le",
     "-pix_fmt gray12le -c:v ffv1",
     "clip.mkv",
     {Family::Gray, 0, 0, 12},
     "",
     "gray12le"},
    {"nv12", "-pix_fmt nv12 -c:v rawvideo", "clip.nut", media::FilterFormat::Yuv420,
     "converting nv12 to yuv420p for the filter", "yuv420p"},
    {"yuv411p",
     "-pix_fmt yuv411p -c:v ffv1",
     "clip.mkv",
     {Family::Yuv, 1, 0, 8},
     "converting yuv411p to yuv422p (4:2:2) for the filter",
     "yuv422p"},
    {"yuva420p", "-pix_fmt yuva420p -c:v ffv1", "clip.mkv", media::FilterFormat::Yuv420,
     "converting yuva420p to yuv420p for the filter", "yuv420p"},
    {"bgra", "-pix_fmt bgra -c:v ffv1", "clip.mkv", media::FilterFormat::Bgra, "", "bgra"},
    {"rgb24", "-pix_fmt rgb24 -c:v png", "clip.mkv", media::FilterFormat::Bgra,
     "converting rgb24 to bgra for the filter", "bgra"},
    {"pal8", "-pix_fmt pal8 -c:v png", "clip.mkv", media::FilterFormat::Bgra,
     "converting pal8 to bgra for the filter", "bgra"},
    {"gbrp10le",
     "-pix_fmt gbrp10le -c:v ffv1",
     "clip.mkv",
     {Family::Rgb, 0, 0, 10},
     "",
     "gbrp10le"},
};

void PrintTo(const FormatCase& format, std::ostream* out) {
  *out << format.name;
}

size_t FrameBytes(const media::FilterFormat& format, int width, int height) {
  size_t bytes = 0;
  for (int p = 0; p < media::PlaneCount(format); ++p) {
    const media::PlaneShape shape = media::ShapeOf(format, width, height, p);
    bytes += static_cast<size_t>(shape.row_bytes) * shape.rows;
  }
  return bytes;
}

// The ffmpeg program's planar RGB holds G, B, R; the library's R, G, B.
std::string InRgbOrder(const std::string& gbr) {
  const size_t plane = gbr.size() / 3;
  return gbr.substr(2 * plane) + gbr.substr(0, 2 * plane);
}

class SourceFrames : public testing::TestWithParam<FormatCase> {};

TEST_P(SourceFrames, AreWhatTheFfmpegProgramGives) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  const FormatCase& format = GetParam();
  ScratchFolder folder;
  const std::string clip = folder.Path(format.file);
  Ffmpeg("-f lavfi -i testsrc=size=65x37:rate=10 -frames:v 5 " + std::string(format.encoding) +
         " " + Quote(clip));

  media::MediaSource source(clip);
  const media::VideoInfo& video = source.video();
  EXPECT_EQ(video.pixel_format, format.name);
  EXPECT_TRUE(video.filter_format == format.filter_format);
  EXPECT_EQ(video.conversion, format.conversion);

  const std::vector<std::string> ours = LibraryFrames(clip);
  const std::vector<std::string> theirs =
      FfmpegFrames(clip, format.ffmpeg_format, FrameBytes(format.filter_format, 65, 37));
  ASSERT_EQ(ours.size(), 5u);
  ASSERT_EQ(ours.size(), theirs.size());
  const bool rgb = format.filter_format.family == Family::Rgb;
  for (size_t n = 0; n < ours.size(); ++n)
    EXPECT_TRUE(ours[n] == (rgb ? InRgbOrder(theirs[n]) : theirs[n])) << "frame " << n;
}

INSTANTIATE_TEST_SUITE_P(Formats, SourceFrames, testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream whose frames change size part way (two clips joined) reaches the
// filter at the first size throughout, scaled as the ffmpeg program scales
// it, never as frames of another size in memory laid out for the first.
TEST(SourceFrames, ChangingSizeIsScaledToTheFirstAsTheFfmpegProgramDoes) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  Ffmpeg("-f lavfi -i testsrc2=size=64x48:rate=10 -frames:v 4 -c:v mpeg2video -q:v 2 " +
         Quote(folder.Path("a.ts")));
  Ffmpeg(
      "-f lavfi -i testsrc2=size=96x64:rate=10 -frames:v 4 -c:v mpeg2video -q:v 2 "
      "-output_ts_offset 0.4 " +
      Quote(folder.Path("b.ts")));
  const std::string joined = folder.Write("joined.ts", folder.Read("a.ts") + folder.Read("b.ts"));

  const std::vector<std::string> ours = LibraryFrames(joined);
  const std::vector<std::string> theirs = FfmpegFrames(joined, "yuv420p", 64 * 48 * 3 / 2);
  // The join costs a frame or so at its seam, the same for both.
  ASSERT_GE(ours.size(), 6u);
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t n = 0; n < ours.size(); ++n)
    EXPECT_TRUE(ours[n] == theirs[n]) << "frame " << n;
}

}  // namespace
