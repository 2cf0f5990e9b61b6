// The frames of a video file, decoded in presentation order, each with its
// timing. A frame's pixels are decoded straight into a host frame where it
// holds them all (media_planes.h); an odd-size 4:2:0 frame goes through
// stream layout, whose extra chroma the source frame keeps as its edge.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_MEDIA_FRAMES_H
#define LEVELWISE_TONEWRIGHT_INPUT_MEDIA_FRAMES_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/frame_producer.h"
#include "media/media_source.h"

namespace tonewright {

// Library errors become ToolErrors.
class MediaFrames final : public FrameProducer {
 public:
  // `name` is INPUT's, for messages.
  MediaFrames(std::unique_ptr<media::MediaSource> source, const stream::StreamFormat& format,
              std::string name);

  const stream::StreamFormat& format() const override { return format_; }
  const char* noun() const override { return "video"; }
  bool Next(SourceFrame& frame) override;
  bool NextBytes(FrameExtras& extras,
                 const std::function<void(stream::ConstByteSpan)>& sink) override;
  std::string Ended() const override;

 private:
  bool Decode(FrameTiming& timing);

  std::unique_ptr<media::MediaSource> source_;
  stream::StreamFormat format_;
  std::string name_;
  std::vector<uint8_t> layout_;  // a frame in stream layout
  std::vector<stream::ByteSpan> pieces_;
};

}  // namespace tonewright

#endif
