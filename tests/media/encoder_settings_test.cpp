// The encoder's settings: by default the input's own codec at its depth,
// where the container holds it; libx264 at crf 18 unless the caller chose a
// rate control of x264's, by option or inside x264-params; and an encoder
// that cannot take the input's time base times frames in frame periods,
// saying so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "media/media_sink.h"
#include "media/media_source.h"
#include "media_clips.h"

namespace {

struct RateCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> options;
  const char* stated;  // what x264 states in the stream
};

TEST(EncoderSettings, Libx264IsCrf18UnlessTheCallerChoseItsRateControl) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  if (!HaveEncoder("libx264")) GTEST_SKIP() << "the FFmpeg libraries have no libx264";
  const RateCase cases[] = {
      {"default", {}, "rc=crf mbtree=1 crf=18.0"},
      {"crf", {{"crf", "24"}}, "rc=crf mbtree=1 crf=24.0"},
      {"other x264 settings", {{"x264-params", "qpmin=5:keyint=10"}}, "rc=crf mbtree=1 crf=18.0"},
      {"qp in x264-params", {{"x264-params", "keyint=10:qp=30"}}, "rc=cqp mbtree=0 qp=30"},
      {"bit rate", {{"b", "300k"}}, "rc=abr mbtree=1 bitrate=300"},
  };
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mkv");
  Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=25 -frames:v 5 -pix_fmt yuv420p -c:v ffv1 " +
         Quote(clip));
  for (const RateCase& c : cases) {
    media::SinkSettings settings;
    settings.video_options = c.options;
    PassThrough(clip, folder.Path("out.mp4"), settings);
    EXPECT_NE(folder.Read("out.mp4").find(c.stated), std::string::npos) << c.name;
  }
}

struct FollowCase {
  const char* encoder;  // the clip's, and the output's by default
  const char* encoding;
  const char* input;
  const char* output;
  const char* stated;  // codec_name and pix_fmt of the output's video
};

// The input's codec at the input's depth: a 10-bit HEVC mp4 stays a 10-bit
// HEVC mp4. A codec with no rule of its own (MPEG-4 part 2) gets libx264.
TEST(EncoderSettings, DefaultEncoderFollowsTheInputsCodecAndDepth) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  const FollowCase cases[] = {
      {"libx265", "-c:v libx265 -pix_fmt yuv420p10le -x265-params log-level=error", "in.mp4",
       "out.mp4", "codec_name=hevc\npix_fmt=yuv420p10le\n"},
      {"libx264", "-c:v libx264 -pix_fmt yuv422p10le", "in.mkv", "out.mkv",
       "codec_name=h264\npix_fmt=yuv422p10le\n"},
      {"libvpx-vp9", "-c:v libvpx-vp9 -pix_fmt yuv420p10le -deadline realtime", "in.webm",
       "out.webm", "codec_name=vp9\npix_fmt=yuv420p10le\n"},
      {"prores_ks", "-c:v prores_ks -pix_fmt yuv422p10le", "in.mov", "out.mov",
       "codec_name=prores\npix_fmt=yuv422p10le\n"},
      {"ffv1", "-c:v ffv1 -pix_fmt gray16le", "in.mkv", "out.mkv",
       "codec_name=ffv1\npix_fmt=gray16le\n"},
      {"libx264", "-c:v mpeg4", "in.avi", "out.mp4", "codec_name=h264\npix_fmt=yuv420p\n"},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.encoding);
    if (!HaveEncoder(c.encoder)) continue;
    ScratchFolder folder;
    const std::string clip = folder.Path(c.input);
    Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=25 -frames:v 3 " + std::string(c.encoding) + " " +
           Quote(clip));
    const std::string output = folder.Path(c.output);
    PassThrough(clip, output);
    EXPECT_EQ(Probe(output, "v:0", "stream=codec_name,pix_fmt"), c.stated);
  }
}

// What the encoder warns of while it opens (a setting of its own it could
// not parse) reaches the caller as a notice, once.
TEST(EncoderSettings, TheEncodersWarningsAreNotices) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  if (!HaveEncoder("libx264")) GTEST_SKIP() << "the FFmpeg libraries have no libx264";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mkv");
  Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=25 -frames:v 2 -pix_fmt yuv420p -c:v ffv1 " +
         Quote(clip));
  media::MediaSource source(clip);
  const std::string output = folder.Path("out.mp4");
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  media::SinkSettings settings;
  settings.video_options = {{"x264-params", "foo=bar"}};
  {
    media::MediaSink sink(fd, output, source.video(), &source, settings);
    EXPECT_EQ(sink.notices(),
              std::vector<std::string>{"the encoder libx264: Error parsing option 'foo = bar'."});
  }
  close(fd);
}

TEST(EncoderSettings, AnEncoderThatCannotTakeTheTimeBaseTimesFramesInPeriods) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  // MPEG-TS times in 1/90000 s, more than MPEG-4 part 2 can code.
  const std::string clip = folder.Path("clip.ts");
  Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=25 -frames:v 10 -c:v mpeg2video " + Quote(clip));
  media::MediaSource source(clip);
  const std::string output = folder.Path("out.mkv");
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  media::SinkSettings settings;
  settings.video_codec = "mpeg4";
  {
    media::MediaSink sink(fd, output, source.video(), &source, settings);
    EXPECT_EQ(sink.notices(),
              (std::vector<std::string>{"the encoder mpeg4 times frames in periods of 1/25 s: "
                                        "timestamps rounded to them"}));
    std::vector<uint8_t> bytes(64 * 48 * 3 / 2);
    const std::vector<media::Plane> planes = {
        {bytes.data(), 64}, {bytes.data() + 64 * 48, 32}, {bytes.data() + 64 * 60, 32}};
    const std::vector<media::ConstPlane> const_planes = {
        {planes[0].data, 64}, {planes[1].data, 32}, {planes[2].data, 32}};
    media::FrameInfo frame;
    while (source.NextFrame(frame)) {
      source.CopyFrame(planes);
      sink.WriteFrame(const_planes, frame);
    }
    sink.Finish();
  }
  close(fd);
  EXPECT_EQ(VideoTimes(output), VideoTimes(clip));
}

}  // namespace
