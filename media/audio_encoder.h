// An audio stream of the caller's own: samples the caller makes (a sample
// clip's sound), encoded with the container's own audio encoder (AAC for
// MP4), a frame at a time as the encoder takes them.
#ifndef LEVELWISE_MEDIA_AUDIO_ENCODER_H
#define LEVELWISE_MEDIA_AUDIO_ENCODER_H

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "media/av_pointers.h"

namespace media {

class AudioEncoder {
 public:
  using PacketUse = std::function<void(AVPacket*)>;

  // Throws MediaError when the container has no audio encoder the
  // libraries have, or it refuses the rate or the channels.
  AudioEncoder(const AVOutputFormat& container, int sample_rate, int channels);

  const AVCodecContext& context() const { return *context_; }

  // Samples interleaved by channel, -1 to 1, following those before;
  // packets that are ready go to `use`.
  void Encode(std::span<const float> samples, const PacketUse& use);
  // What the encoder still holds, the last samples padded with silence.
  void Flush(const PacketUse& use);

 private:
  void SendFrame(const PacketUse& use);
  void Drain(const PacketUse& use);

  std::string name_;
  CodecContext context_;
  FramePtr frame_ = NewFrame();
  int filled_ = 0;  // samples per channel in frame_
  int64_t next_pts_ = 0;
  PacketPtr packet_ = NewPacket();
};

}  // namespace media

#endif
