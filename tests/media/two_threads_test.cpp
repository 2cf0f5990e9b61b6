// The source read on one thread and the sink written on another, as a tool
// with a writer thread of its own uses them: the other streams' packets the
// source keeps for the sink cross between the two, and still arrive whole
// and in order.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "media/media_sink.h"
#include "media/media_source.h"
#include "media_clips.h"

namespace {

// The frame's bytes and its timing travel together, so the writer gets each picture with its own
// info.
struct DecodedFrame {
  std::vector<uint8_t> bytes;
  media::FrameInfo info;
};

// A few frames between the threads at most.
class FrameQueue {
 public:
  void Push(std::optional<DecodedFrame> frame) {
    std::unique_lock lock(mutex_);
    // Push blocks while four entries are waiting, so the reader can run at most four frames ahead
    // of the writer.
    room_.wait(lock, [this] { return frames_.size() < 4; });
    // An empty optional is queued like a frame and marks the end of the stream.
    frames_.push_back(std::move(frame));
    filled_.notify_one();
  }
  std::optional<DecodedFrame> Pop() {
    std::unique_lock lock(mutex_);
    // Pop blocks until an entry is there; an empty one ends the writer's loop below.
    filled_.wait(lock, [this] { return !frames_.empty(); });
    std::optional<DecodedFrame> frame = std::move(frames_.front());
    frames_.pop_front();
    room_.notify_one();
    return frame;
  }

 private:
  std::mutex mutex_;
  std::condition_variable room_;
  std::condition_variable filled_;
  std::deque<std::optional<DecodedFrame>> frames_;
};

TEST(TwoThreads, OtherStreamsCrossFromTheReaderToTheWriter) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mkv");
  const std::string output = folder.Path("out.mkv");
  Ffmpeg(
      "-f lavfi -i testsrc=size=64x48:rate=25 -f lavfi -i sine -f lavfi -i sine=frequency=300 "
      "-map 0 -map 1 -map 2 -t 3 -pix_fmt yuv420p -c:v ffv1 -c:a aac " +
      Quote(clip));

  media::MediaSource source(clip);
  const media::VideoInfo video = source.video();
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  media::SinkSettings settings;
  settings.video_codec = "ffv1";
  media::MediaSink sink(fd, output, video, &source, settings);

  // For 64x48: luma 3072 bytes, chroma pitch 32, each chroma plane 32 by 24 rows (768 bytes), so a
  // frame is 4608 bytes.
  const size_t luma = static_cast<size_t>(video.width) * video.height;
  const ptrdiff_t chroma_pitch = (video.width + 1) / 2;
  const size_t chroma = static_cast<size_t>(chroma_pitch) * ((video.height + 1) / 2);
  FrameQueue queue;
  std::thread reader([&] {
    // One buffer is reused for every frame; Push takes its argument by value, so the queue holds a
    // copy and the next CopyFrame cannot overwrite a frame still waiting.
    DecodedFrame frame;
    frame.bytes.resize(luma + 2 * chroma);
    const std::vector<media::Plane> planes = {{frame.bytes.data(), video.width},
                                              {frame.bytes.data() + luma, chroma_pitch},
                                              {frame.bytes.data() + luma + chroma, chroma_pitch}};
    while (source.NextFrame(frame.info)) {
      source.CopyFrame(planes);
      queue.Push(frame);
    }
    queue.Push(std::nullopt);
  });
  int64_t frames = 0;
  // The sink is written only on this thread, while the source is read on the reader thread.
  while (std::optional<DecodedFrame> frame = queue.Pop()) {
    const std::vector<media::ConstPlane> planes = {
        {frame->bytes.data(), video.width},
        {frame->bytes.data() + luma, chroma_pitch},
        {frame->bytes.data() + luma + chroma, chroma_pitch}};
    sink.WriteFrame(planes, frame->info);
    ++frames;
  }
  // Join first, so the source is no longer being read when the sink is finished.
  reader.join();
  sink.Finish();
  close(fd);

  // Three seconds at 25 fps is 75 frames.
  EXPECT_EQ(frames, 75);
  // Each of the two audio streams is checked on its own, so packets that cross between the threads
  // must keep their stream as well as their order.
  EXPECT_EQ(PacketHashes(output, "a:0"), PacketHashes(clip, "a:0"));
  EXPECT_EQ(PacketHashes(output, "a:1"), PacketHashes(clip, "a:1"));
  EXPECT_EQ(VideoTimes(output), VideoTimes(clip));
}

}  // namespace
