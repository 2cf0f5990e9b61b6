// The output's video encoder: chosen by name or by the container, given the
// caller's options, opened for the video's size, rate and colour
// description, and fed the filter's frames, converted (through the same kind
// of graph the ffmpeg program builds) only where the encoder cannot take
// the filter's format.
#ifndef LEVELWISE_MEDIA_VIDEO_ENCODER_H
#define LEVELWISE_MEDIA_VIDEO_ENCODER_H

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "media/av_pointers.h"
#include "media/format_conversion.h"
#include "media/sink_settings.h"
#include "media/video_info.h"

namespace media {

class VideoEncoder {
 public:
  using PacketUse = std::function<void(AVPacket*)>;

  // Throws MediaError (no such encoder, one the container cannot hold, one
  // that refuses the frames) or UsageError (an option it does not have, or
  // a value it does not take).
  VideoEncoder(const AVOutputFormat& container, const VideoInfo& video,
               const SinkSettings& settings);

  const AVCodecContext& context() const { return *context_; }
  const std::string& name() const { return name_; }
  // Lines for the user: a conversion for the encoder, rounded timestamps.
  const std::vector<std::string>& notices() const { return notices_; }

  // Encodes `frame`, in the filter's format with its pts and duration in
  // the video's time base (its colour fields are set here); packets that are ready go to `use`,
  // timed in context().time_base, each with its frame's duration.
  void Encode(AVFrame& frame, const PacketUse& use);
  // The packets the encoder still holds.
  void Flush(const PacketUse& use);

 private:
  void Drain(const PacketUse& use);
  // Throws UsageError naming the caller's option the encoder cannot be
  // opened with; returns when it fails with none of them.
  void RefuseOption(const AVCodec& codec, const AVOutputFormat& container, const VideoInfo& video,
                    const SinkSettings& settings);

  std::string name_;
  CodecContext context_;
  AVRational video_time_base_{};
  FramePtr video_colour_;  // the video's colour description, in a frame's fields
  std::optional<FormatConversion> conversion_;
  int64_t last_pts_ = INT64_MIN;
  std::map<int64_t, int64_t> durations_;  // by pts, until its packet comes
  PacketPtr packet_ = NewPacket();
  std::vector<std::string> notices_;
};

}  // namespace media

#endif
