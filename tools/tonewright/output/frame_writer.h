// One kind of output: what goes into OUTPUT before the frames, for each
// frame the filter returns, and after the last. The OutputWriter drives it
// (stream_frame_writer.h: YUV4MPEG2 and raw BGRA streams); each call throws
// stream::StreamError when it cannot write.
#ifndef LEVELWISE_TONEWRIGHT_OUTPUT_FRAME_WRITER_H
#define LEVELWISE_TONEWRIGHT_OUTPUT_FRAME_WRITER_H

#include "avisynth.h"
#include "shared/source_frame.h"

namespace tonewright {

class FrameWriter {
 public:
  virtual ~FrameWriter() = default;
  virtual void WriteHeader() = 0;
  // The filter's `frame`, with the extras of the source frame it was made
  // from; called on the output's writing thread, in frame order.
  virtual void WriteFrame(const PVideoFrame& frame, const FrameExtras& extras) = 0;
  // Once every frame is written.
  virtual void WriteEnd() = 0;
};

}  // namespace tonewright

#endif
