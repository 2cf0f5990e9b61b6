/*
 * Writes the sample clip as a video file with sound. Each of the kSampleFrames frames is drawn,
 * converted to 8-bit 4:2:0 Y'CbCr and handed to a MediaSink as three planes, followed by that
 * frame's audio. The sink writes to a descriptor opened here and is told the video is full-range
 * BT.601 progressive at kSampleRate frames a second. Finish runs after the last frame. The
 * descriptor is closed on success and on failure, and any exception is rethrown after the close.
 */
#include "sample_video.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "media/media_sink.h"
#include "sample_scenes.h"
#include "stream/stream_format.h"
#include "yuv_picture.h"

namespace {

constexpr int kAudioRate = 48000;
constexpr int kChannels = 2;

// The sample's look in full-range BT.601, said explicitly, as a camera says
// it.
media::VideoInfo SampleVideoInfo() {
  media::VideoInfo video;
  video.width = kSampleWidth;
  video.height = kSampleHeight;
  video.filter_format = media::FilterFormat::Yuv420;
  video.time_base = {1, kSampleRate};
  video.avg_frame_rate = video.r_frame_rate = {kSampleRate, 1};
  video.sample_aspect_ratio = {1, 1};
  video.field_order = "progressive";
  video.colour.range = "pc";
  video.colour.matrix = "smpte170m";
  video.colour.primaries = "smpte170m";
  video.colour.transfer = "smpte170m";
  video.colour.chroma_location = "center";
  return video;
}

// A quiet chord for the landscape, a lower one for the room, fading out
// with the picture: a frame's worth of samples, interleaved.
std::vector<float> SoundOf(int n) {
  // 48000 / 25 gives 1920 samples a channel per frame, which is 3840 floats with the two channels
  // interleaved.
  const int per_frame = kAudioRate / kSampleRate;
  const double base = n < kRoomCut ? 220.0 : 146.83;
  // The level is full until kFadeStart, then falls linearly to silence at kFlatStart: at frame 72
  // it is 0.1 x 13/25 = 0.052.
  const double level = n < kFadeStart ? 0.1 : n < kFlatStart ? 0.1 * (kFlatStart - n) / 25.0 : 0.0;
  std::vector<float> samples;
  for (int i = 0; i < per_frame; ++i) {
    // Time counts from the clip's start rather than the frame's, so the tones carry on without a
    // phase jump between frames.
    const double t = static_cast<double>(n * per_frame + i) / kAudioRate;
    const double value = level * (std::sin(2 * std::numbers::pi * base * t) +
                                  0.5 * std::sin(2 * std::numbers::pi * base * 1.5 * t));
    for (int channel = 0; channel < kChannels; ++channel)
      samples.push_back(static_cast<float>(value));
  }
  return samples;
}

}  // namespace

void WriteSampleVideo(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + path);
  const stream::StreamFormat format{
      stream::StreamKind::Y4m, {kSampleWidth, kSampleHeight}, {kSampleRate, 1}};
  try {
    media::SinkSettings settings;
    settings.audio_channels = kChannels;
    settings.audio_sample_rate = kAudioRate;
    media::MediaSink sink(fd, path, SampleVideoInfo(), nullptr, settings);
    for (int n = 0; n < kSampleFrames; ++n) {
      const std::vector<uint8_t> frame = PictureToYuv(SampleFrame(n), format);
      const std::vector<media::ConstPlane> planes = {
          {frame.data(), format.size.width},
          {frame.data() + format.LumaBytes(), format.ChromaWidth()},
          {frame.data() + format.LumaBytes() + format.ChromaBytes(), format.ChromaWidth()}};
      sink.WriteFrame(planes, {n, 1, false, false});
      sink.WriteAudio(SoundOf(n));
    }
    sink.Finish();
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0) throw std::runtime_error("cannot write " + path);
}
