// What MediaSource gives the filter equals what the ffmpeg program gives
// for the same file: 4:2:0 8-bit as decoded, RGB formats as BGRA, every
// other format as yuv420p, so a user can reproduce any conversion with
// `ffmpeg -i INPUT -pix_fmt yuv420p` (or bgra). Odd sizes included, whose
// chroma planes are rounded up.
#include <gtest/gtest.h>

#include <string>

#include "media/media_error.h"
#include "media/media_source.h"
#include "media_clips.h"

namespace {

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
    {"yuv420p10le", "-pix_fmt yuv420p10le -c:v ffv1", "clip.mkv", media::FilterFormat::Yuv420,
     "converting yuv420p10le to yuv420p (8-bit) for the filter", nullptr},
    {"yuv444p", "-pix_fmt yuv444p -c:v ffv1", "clip.mkv", media::FilterFormat::Yuv420,
     "converting yuv444p to yuv420p (4:2:0) for the filter", nullptr},
    {"yuv422p10le", "-pix_fmt yuv422p10le -c:v ffv1", "clip.mkv", media::FilterFormat::Yuv420,
     "converting yuv422p10le to yuv420p (8-bit 4:2:0) for the filter", nullptr},
    {"gray", "-pix_fmt gray -c:v ffv1", "clip.mkv", media::FilterFormat::Yuv420,
     "converting gray to yuv420p (4:2:0) for the filter", nullptr},
    {"yuva420p", "-pix_fmt yuva420p -c:v ffv1", "clip.mkv", media::FilterFormat::Yuv420,
     "converting yuva420p to yuv420p for the filter", nullptr},
    {"bgra", "-pix_fmt bgra -c:v ffv1", "clip.mkv", media::FilterFormat::Bgra, "", "bgra"},
    {"rgb24", "-pix_fmt rgb24 -c:v png", "clip.mkv", media::FilterFormat::Bgra,
     "converting rgb24 to bgra for the filter", nullptr},
    {"pal8", "-pix_fmt pal8 -c:v png", "clip.mkv", media::FilterFormat::Bgra,
     "converting pal8 to bgra for the filter", nullptr},
    {"gbrp10le", "-pix_fmt gbrp10le -c:v ffv1", "clip.mkv", media::FilterFormat::Bgra,
     "converting gbrp10le to bgra (8-bit) for the filter", nullptr},
};

void PrintTo(const FormatCase& format, std::ostream* out) {
  *out << format.name;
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
  EXPECT_EQ(video.filter_format, format.filter_format);
  EXPECT_EQ(video.conversion, format.conversion);

  const bool bgra = format.filter_format == media::FilterFormat::Bgra;
  const size_t frame_bytes = bgra ? 65 * 37 * 4 : 65 * 37 + 2 * 33 * 19;
  const std::vector<std::string> ours = LibraryFrames(clip);
  const std::string ffmpeg_format = format.ffmpeg_format ? format.ffmpeg_format
                                    : bgra               ? "bgra"
                                                         : "yuv420p";
  const std::vector<std::string> theirs = FfmpegFrames(clip, ffmpeg_format, frame_bytes);
  ASSERT_EQ(ours.size(), 5u);
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t n = 0; n < ours.size(); ++n)
    EXPECT_TRUE(ours[n] == theirs[n]) << "frame " << n;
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
