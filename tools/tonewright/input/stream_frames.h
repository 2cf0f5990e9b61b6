// The frames of a YUV4MPEG2 or raw BGRA stream, one after another, each
// read straight into a host frame, or into a spool, or passed over where a
// seekable file keeps it.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_STREAM_FRAMES_H
#define LEVELWISE_TONEWRIGHT_INPUT_STREAM_FRAMES_H

#include <cstdint>
#include <memory>
#include <vector>

#include "input/frame_producer.h"
#include "stream/input_file.h"
#include "stream/stream_reader.h"

namespace tonewright {

// Memory follows the bytes that arrive: Next makes a frame's host frame
// before its bytes come only once the stream has delivered a whole frame, or
// when the input is a file that holds them. Until then they are read into a
// buffer that grows as they come, so a header announcing a huge frame costs
// nothing unless the frame's bytes follow (Memory.ATinyInputNeverBalloons).
class StreamFrames final : public FrameProducer, public InPlaceFrames {
 public:
  StreamFrames(std::unique_ptr<stream::FrameReader> reader, stream::InputFile& input,
               const stream::StreamFormat& format);

  const stream::StreamFormat& format() const override { return format_; }
  const char* noun() const override { return "stream"; }
  bool Next(SourceFrame& frame) override;
  bool NextBytes(FrameExtras& extras,
                 const std::function<void(stream::ConstByteSpan)>& sink) override;
  // A regular file's frames; a pipe's must be spooled.
  InPlaceFrames* in_place() override { return input_.seekable() ? this : nullptr; }

  bool SkipNext(FrameExtras& extras, int64_t& offset) override;
  void ReadAt(int64_t offset, std::span<const stream::ByteSpan> pieces) override;

 private:
  std::unique_ptr<stream::FrameReader> reader_;
  stream::InputFile& input_;
  stream::StreamFormat format_;
  std::vector<stream::ByteSpan> pieces_;
  std::vector<uint8_t> arriving_;  // a frame's bytes before its host frame
  std::vector<uint8_t> chunk_;     // what NextBytes hands over at a time
};

}  // namespace tonewright

#endif
