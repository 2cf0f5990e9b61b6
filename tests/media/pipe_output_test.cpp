// An output that cannot seek: MP4 is written fragmented, with a notice, and
// reads back whole; Matroska is written as it writes to any pipe.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>

#include "media/media_sink.h"
#include "media/media_source.h"
#include "media_clips.h"

namespace {

// Passes `input` through the library into a pipe, whose reader writes
// everything it gets to `output`; returns the sink's notices.
std::vector<std::string> PassThroughPipe(const std::string& input, const std::string& name,
                                         const std::string& output,
                                         const media::SinkSettings& settings) {
  // ends[0] is the read end and ends[1] the write end; the sink writes into ends[1] while the
  // thread below drains ends[0], so a write never waits on a full pipe with nobody reading.
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("no pipe");
  // The loop stops when read returns 0, which happens only after every write end is closed, or
  // when it returns -1; only then is the output file closed and complete.
  std::thread reader([&] {
    FILE* file = std::fopen(output.c_str(), "wb");
    char buffer[1 << 16];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
      std::fwrite(buffer, 1, static_cast<size_t>(got), file);
    std::fclose(file);
    close(ends[0]);
  });
  std::vector<std::string> notices;
  try {
    media::MediaSource source(input);
    // The sink gets only a descriptor it cannot seek; its notices are taken here, before any frame
    // is written.
    media::MediaSink sink(ends[1], name, source.video(), &source, settings);
    notices = sink.notices();
    const media::VideoInfo& video = source.video();
    // One buffer holds the three 4:2:0 planes back to back: for 64x48, luma is bytes 0 to 3071, U
    // starts at 3072 and V at 4608, each 32 wide and 24 rows (768 bytes), well inside the 6144
    // bytes.
    std::vector<uint8_t> bytes(static_cast<size_t>(video.width) * video.height * 2);
    const std::vector<media::Plane> planes = {
        {bytes.data(), video.width},
        {bytes.data() + video.width * video.height, (video.width + 1) / 2},
        {bytes.data() + video.width * video.height * 3 / 2, (video.width + 1) / 2}};
    const std::vector<media::ConstPlane> const_planes = {{planes[0].data, planes[0].pitch},
                                                         {planes[1].data, planes[1].pitch},
                                                         {planes[2].data, planes[2].pitch}};
    media::FrameInfo frame;
    while (source.NextFrame(frame)) {
      source.CopyFrame(planes);
      sink.WriteFrame(const_planes, frame);
    }
    sink.Finish();
  } catch (...) {
    close(ends[1]);
    reader.join();
    throw;
  }
  // The write end must close before join for the same reason: the reader finishes only at end of
  // file.
  close(ends[1]);
  reader.join();
  return notices;
}

TEST(PipeOutput, Mp4IsWrittenFragmentedAndMatroskaAsItIs) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mkv");
  Ffmpeg(
      "-f lavfi -i testsrc=size=64x48:rate=25 -f lavfi -i sine -t 2 -pix_fmt yuv420p "
      "-c:v ffv1 -c:a aac " +
      Quote(clip));
  media::SinkSettings settings;
  settings.video_codec = "mpeg4";

  const std::string mp4 = folder.Path("piped.mp4");
  settings.container = "mp4";
  EXPECT_EQ(PassThroughPipe(clip, "standard output", mp4, settings),
            (std::vector<std::string>{"standard output cannot seek: writing a fragmented mp4 "
                                      "(movflags frag_keyframe+delay_moov)"}));
  // "moof" boxes appear only in a fragmented MP4.
  EXPECT_NE(folder.Read("piped.mp4").find("moof"), std::string::npos);
  EXPECT_EQ(VideoTimes(mp4), VideoTimes(clip));
  // Two seconds at 25 fps gives 50 frames.
  EXPECT_EQ(VideoTimes(mp4).size(), 50u);
  EXPECT_EQ(PacketHashes(mp4, "a"), PacketHashes(clip, "a"));

  const std::string mkv = folder.Path("piped.mkv");
  settings.container = "mkv";
  // Matroska needs no seeking, so this run gives no notice at all.
  EXPECT_TRUE(PassThroughPipe(clip, "standard output", mkv, settings).empty());
  EXPECT_EQ(VideoTimes(mkv), VideoTimes(clip));
  EXPECT_EQ(PacketHashes(mkv, "a"), PacketHashes(clip, "a"));
}

}  // namespace
