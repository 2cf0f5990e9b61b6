// What a supply reads an input's frames with, one after another in the
// input's own order, whatever its kind: a YUV4MPEG2 or raw BGRA stream
// (stream_frames.h) or a video file (media_frames.h). The supplies
// (sequential_supply.h, spooled_supply.h) keep and serve them by number.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_FRAME_PRODUCER_H
#define LEVELWISE_TONEWRIGHT_INPUT_FRAME_PRODUCER_H

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "shared/source_frame.h"
#include "stream/scatter_io.h"
#include "stream/stream_format.h"

namespace tonewright {

// The frames of a seekable stream file, which can be read again where they
// lie rather than kept in a spool.
class InPlaceFrames {
 public:
  virtual ~InPlaceFrames() = default;
  // The next frame's extras and its offset in the file, its bytes passed
  // over; false at the end.
  virtual bool SkipNext(FrameExtras& extras, int64_t& offset) = 0;
  // The frame at `offset` into `pieces`; throws ToolError when the file no
  // longer holds it.
  virtual void ReadAt(int64_t offset, std::span<const stream::ByteSpan> pieces) = 0;
};

class FrameProducer {
 public:
  virtual ~FrameProducer() = default;

  virtual const stream::StreamFormat& format() const = 0;
  // What messages call the input: "stream" or "video".
  virtual const char* noun() const = 0;

  // The next frame into `frame`, a new host frame, with its extras; false at
  // the end.
  virtual bool Next(SourceFrame& frame) = 0;
  // The next frame's extras into `extras`, then its bytes in stream layout,
  // handed to `sink` a piece at a time; false at the end.
  virtual bool NextBytes(FrameExtras& extras,
                         const std::function<void(stream::ConstByteSpan)>& sink) = 0;
  // The input's frames where they can be read again in place, else null.
  virtual InPlaceFrames* in_place() { return nullptr; }

  // Once the run has its frames: a line for the user about the input, or "";
  // see FrameSupply::Ended.
  virtual std::string Ended() const { return ""; }
};

}  // namespace tonewright

#endif
