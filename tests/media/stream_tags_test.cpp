// What describes the video goes with it: colour range, matrix, primaries,
// transfer and chroma location, aspect ratio, field order, language,
// title, disposition and rotation, as the source reports them and as
// ffprobe reads them back from the output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>

extern "C" {
#include <libavutil/display.h>
}

#include "media/media_sink.h"
#include "media/media_source.h"
#include "media_clips.h"

namespace {

// One ffprobe entry list, used for both input and output: the stream's colour, aspect and field
// fields, its language and title tags, and four disposition flags.
constexpr const char* kDescription =
    "stream=color_range,color_space,color_primaries,color_transfer,chroma_location,"
    "sample_aspect_ratio,field_order:stream_tags=language,title:"
    "stream_disposition=default,original,forced,comment";

TEST(StreamTags, DescriptionOfTheVideoIsReportedAndCarried) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mkv");
  const std::string output = folder.Path("out.mkv");
  // The clip is given a value for every described property, so that carrying each one is actually
  // tested.
  Ffmpeg(
      "-f lavfi -i testsrc=size=64x48:rate=25 -frames:v 5 -vf setsar=4/3,setfield=tff "
      "-pix_fmt yuv420p -c:v ffv1 -color_range tv -colorspace bt709 -color_primaries bt470bg "
      "-color_trc smpte170m -chroma_sample_location center -metadata:s:v:0 language=fra "
      "-metadata:s:v:0 'title=Main picture' -disposition:v:0 default+original " +
      Quote(clip));

  media::MediaSource source(clip);
  const media::VideoInfo& video = source.video();
  EXPECT_EQ(video.colour.range, "tv");
  EXPECT_EQ(video.colour.matrix, "bt709");
  EXPECT_EQ(video.colour.primaries, "bt470bg");
  EXPECT_EQ(video.colour.transfer, "smpte170m");
  EXPECT_EQ(video.colour.chroma_location, "center");
  EXPECT_EQ(video.sample_aspect_ratio.num, 4);
  EXPECT_EQ(video.sample_aspect_ratio.den, 3);
  // Field order is checked against ffprobe's own reading of the clip rather than a fixed name.
  EXPECT_EQ(Probe(clip, "v:0", "stream=field_order"), "field_order=" + video.field_order + "\n");
  EXPECT_EQ(video.Tag("language"), "fra");
  EXPECT_EQ(video.Tag("title"), "Main picture");
  EXPECT_EQ(video.disposition, (std::vector<std::string>{"default", "original"}));
  EXPECT_EQ(video.avg_frame_rate.num, 25);

  media::SinkSettings settings;
  settings.video_codec = "ffv1";
  PassThrough(clip, output, settings);
  const std::string expected = Probe(clip, "v:0", kDescription);
  // This confirms the clip really stores a top-first order, so the equality below does not compare
  // two empty fields.
  EXPECT_NE(expected.find("field_order=t"), std::string::npos);
  EXPECT_EQ(Probe(output, "v:0", kDescription), expected);
}

TEST(StreamTags, RotationIsReportedAndCarried) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string plain = folder.Path("plain.mkv");
  const std::string rotated = folder.Path("rotated.mp4");
  const std::string output = folder.Path("out.mp4");
  Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=25 -frames:v 3 -pix_fmt yuv420p -c:v ffv1 " +
         Quote(plain));

  // A rotated clip, written by the sink itself from a description that says
  // so: a quarter turn. (FFmpeg's setter counts the angle clockwise, its
  // getter, which ffprobe prints, counter-clockwise.)
  std::array<int32_t, 9> matrix{};
  av_display_rotation_set(matrix.data(), 90);
  {
    media::MediaSource source(plain);
    // A copy, so only this description gets the rotation; the source's own description stays as
    // decoded.
    media::VideoInfo video = source.video();
    video.display_matrix = matrix;
    // The sink writes to a raw descriptor, which the test opens here and closes after Finish.
    const int fd = open(rotated.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    media::SinkSettings settings;
    settings.video_codec = "mpeg4";
    media::MediaSink sink(fd, rotated, video, nullptr, settings);
    // 4608 bytes for one 64x48 4:2:0 frame: luma 3072 bytes, then U at 3072 and V at 3840
    // (64*48*5/4), each 32 wide and 768 bytes.
    std::vector<uint8_t> bytes(64 * 48 * 3 / 2);
    const std::vector<media::Plane> planes = {
        {bytes.data(), 64}, {bytes.data() + 64 * 48, 32}, {bytes.data() + 64 * 48 * 5 / 4, 32}};
    const std::vector<media::ConstPlane> const_planes = {
        {planes[0].data, 64}, {planes[1].data, 32}, {planes[2].data, 32}};
    media::FrameInfo frame;
    while (source.NextFrame(frame)) {
      source.CopyFrame(planes);
      sink.WriteFrame(const_planes, frame);
    }
    sink.Finish();
    close(fd);
  }
  // Set as 90, read as -90, because the setter and the getter count the angle in opposite
  // directions.
  EXPECT_EQ(Probe(rotated, "v:0", "stream_side_data=rotation"), "rotation=-90\n");

  media::MediaSource source(rotated);
  // Both the angle and the exact matrix come back as they were set.
  EXPECT_EQ(source.video().rotation, -90);
  EXPECT_EQ(source.video().display_matrix, matrix);
  media::SinkSettings settings;
  settings.video_codec = "mpeg4";
  // The rotation survives a second pass, from a file the sink wrote to another MP4.
  PassThrough(rotated, output, settings);
  EXPECT_EQ(Probe(output, "v:0", "stream_side_data=rotation"), "rotation=-90\n");

  // Matroska cannot store it in FFmpeg 5.1: the sink says so.
  const std::string matroska = folder.Path("out.mkv");
  const int fd = open(matroska.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  {
    // No frame is written: the notice is already there once the sink is built, and the inner scope
    // destroys the sink before its descriptor is closed.
    media::MediaSink sink(fd, matroska, source.video(), &source, settings);
    EXPECT_EQ(sink.notices(),
              std::vector<std::string>{"the matroska container cannot store the video's rotation "
                                       "(-90 degrees): the picture is written as decoded, "
                                       "unrotated; an mp4 or mov OUTPUT keeps it"});
  }
  close(fd);
}

}  // namespace
