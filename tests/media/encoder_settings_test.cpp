// The encoder's settings: libx264 at crf 18 unless the caller chose a rate
// control of x264's, by option or inside x264-params; and an encoder that
// cannot take the input's time base times frames in frame periods, saying
// so.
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
