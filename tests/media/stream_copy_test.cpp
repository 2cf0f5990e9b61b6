// Every stream besides the video is copied packet for packet: the same
// bytes in the same number of packets, with chapters and the file's
// metadata; kinds left out on purpose are left out; and the default encoder
// is libx264 at crf 18 where the container's video is H.264 and cannot hold
// the input's own codec.
#include <gtest/gtest.h>

#include <string>

#include "media/media_error.h"
#include "media/media_source.h"
#include "media_clips.h"

namespace {

constexpr const char* kChapters =
    ";FFMETADATA1\n"
    "title=A short film\n"
    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=Opening\n"
    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Ending\n";

constexpr const char* kSubtitles =
    "1\n00:00:00,200 --> 00:00:00,900\nFirst line\n\n"
    "2\n00:00:01,100 --> 00:00:01,800\nSecond line\n\n";

// Video, AAC audio, SubRip subtitles, two chapters and a title, in Matroska.
std::string MakeClip(const ScratchFolder& folder) {
  const std::string clip = folder.Path("clip.mkv");
  Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=25 -f lavfi -i sine=sample_rate=48000 -i " +
         Quote(folder.Write("subtitles.srt", kSubtitles)) + " -i " +
         Quote(folder.Write("chapters.txt", kChapters)) +
         " -map 0:v -map 1:a -map 2:s -map_metadata 3 -map_chapters 3 -t 2 -pix_fmt yuv420p "
         "-c:v ffv1 -c:a aac -c:s srt " +
         Quote(clip));
  return clip;
}

TEST(StreamCopy, KeepsAudioAndSubtitlePacketsChaptersAndMetadata) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = MakeClip(folder);
  const std::string output = folder.Path("out.mkv");
  media::SinkSettings settings;
  settings.video_codec = "ffv1";
  PassThrough(clip, output, settings);

  EXPECT_EQ(PacketHashes(output, "a"), PacketHashes(clip, "a"));
  EXPECT_GT(PacketHashes(clip, "a").size(), 50u);
  EXPECT_EQ(PacketHashes(output, "s"), PacketHashes(clip, "s"));
  EXPECT_EQ(PacketHashes(clip, "s").size(), 2u);
  EXPECT_EQ(Probe(output, "", "stream=index,codec_type"),
            "index=0\ncodec_type=video\nindex=1\ncodec_type=audio\nindex=2\ncodec_type=subtitle\n");
  EXPECT_EQ(Probe(output, "", "chapter=start_time,end_time:chapter_tags=title"),
            Probe(clip, "", "chapter=start_time,end_time:chapter_tags=title"));
  EXPECT_EQ(Probe(output, "", "format_tags=title"), "TAG:title=A short film\n");
}

TEST(StreamCopy, AStreamTheContainerCannotHoldStopsTheRunUnlessItsKindIsDropped) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = MakeClip(folder);
  const std::string output = folder.Path("out.mp4");
  media::SinkSettings settings;
  settings.video_codec = "mpeg4";
  try {
    PassThrough(clip, output, settings);
    ADD_FAILURE() << "SubRip went into MP4";
  } catch (const media::MediaError& error) {
    EXPECT_EQ(std::string(error.what()),
              "stream 2 of " + clip +
                  " (subtitle, subrip) cannot go into the mp4 container; --drop-streams "
                  "subtitle leaves such streams out");
  }
  EXPECT_EQ(folder.Read("out.mp4"), "");

  // MP4 stores chapters in a text track, which reads back as a data
  // stream.
  settings.drop = media::ParseDropKinds("subtitle");
  PassThrough(clip, output, settings);
  EXPECT_EQ(Probe(output, "", "stream=codec_type"),
            "codec_type=video\ncodec_type=audio\ncodec_type=data\n");
  EXPECT_EQ(PacketHashes(output, "a"), PacketHashes(clip, "a"));
  EXPECT_EQ(Probe(output, "", "chapter=start_time:chapter_tags=title"),
            Probe(clip, "", "chapter=start_time:chapter_tags=title"));

  // Back into Matroska, the chapter track is chapters again, not a stream.
  const std::string again = folder.Path("again.mkv");
  PassThrough(output, again, settings);
  EXPECT_EQ(Probe(again, "", "stream=codec_type"), "codec_type=video\ncodec_type=audio\n");
  EXPECT_EQ(Probe(again, "", "chapter=start_time:chapter_tags=title"),
            Probe(clip, "", "chapter=start_time:chapter_tags=title"));

  settings.drop = media::ParseDropKinds("all");
  PassThrough(clip, output, settings);
  EXPECT_EQ(Probe(output, "", "stream=codec_type"), "codec_type=video\ncodec_type=data\n");
}

// As the ffmpeg program copies them: a font attachment into Matroska, a
// timecode track into QuickTime.
TEST(StreamCopy, KeepsAttachmentsAndTimecodeWhereTheContainerHoldsThem) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string attached = folder.Path("attached.mkv");
  Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10 -t 0.5 -c:v ffv1 -attach " +
         Quote(folder.Write("font.ttf", "not really a font")) +
         " -metadata:s:t mimetype=application/x-truetype-font " + Quote(attached));
  const std::string timecoded = folder.Path("timecoded.mov");
  Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10 -t 0.5 -c:v mpeg4 -timecode 01:00:00:00 " +
         Quote(timecoded));
  media::SinkSettings settings;
  settings.video_codec = "mpeg4";
  PassThrough(attached, folder.Path("out.mkv"), settings);
  EXPECT_EQ(Probe(folder.Path("out.mkv"), "", "stream=codec_type,codec_name"),
            "codec_name=mpeg4\ncodec_type=video\ncodec_name=ttf\ncodec_type=attachment\n");
  PassThrough(timecoded, folder.Path("out.mov"), settings);
  EXPECT_EQ(
      Probe(folder.Path("out.mov"), "", "stream=codec_type,codec_tag_string:stream_tags=timecode"),
      Probe(timecoded, "", "stream=codec_type,codec_tag_string:stream_tags=timecode"));
}

TEST(StreamCopy, DefaultEncoderIsLibx264AtCrf18WhereTheContainerTakesH264) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  if (!HaveEncoder("libx264")) GTEST_SKIP() << "the FFmpeg libraries have no libx264";
  ScratchFolder folder;
  // FFV1, which neither MP4 nor QuickTime holds.
  const std::string clip = MakeClip(folder);
  for (const char* name : {"out.mp4", "out.mov"}) {
    const std::string output = folder.Path(name);
    media::SinkSettings settings;
    settings.drop = media::ParseDropKinds("subtitle");
    PassThrough(clip, output, settings);
    EXPECT_EQ(Probe(output, "v:0", "stream=codec_name,pix_fmt"),
              "codec_name=h264\npix_fmt=yuv420p\n")
        << name;
    // x264 states its settings in the stream.
    EXPECT_NE(folder.Read(name).find("crf=18.0"), std::string::npos) << name;
    EXPECT_EQ(PacketHashes(output, "a"), PacketHashes(clip, "a")) << name;
  }
}

}  // namespace
