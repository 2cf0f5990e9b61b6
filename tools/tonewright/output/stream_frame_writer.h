// Frames written as a YUV4MPEG2 or raw BGRA stream: the header, then each
// frame as one record, straight from the host frame's rows. A YUV4MPEG2
// stream repeats the source's header and each source frame's FRAME
// parameters and edge; a raw stream is the pixels alone.
#ifndef LEVELWISE_TONEWRIGHT_OUTPUT_STREAM_FRAME_WRITER_H
#define LEVELWISE_TONEWRIGHT_OUTPUT_STREAM_FRAME_WRITER_H

#include <optional>
#include <vector>

#include "output/frame_writer.h"
#include "stream/output_file.h"
#include "stream/scatter_io.h"
#include "stream/stream_format.h"
#include "stream/stream_writer.h"
#include "stream/y4m_header.h"

namespace tonewright {

class StreamFrameWriter final : public FrameWriter {
 public:
  // `header` is what a YUV4MPEG2 stream starts with; a raw stream has none.
  StreamFrameWriter(stream::OutputFile& file, const stream::StreamFormat& format,
                    std::optional<stream::Y4mHeader> header);

  void WriteHeader() override;
  void WriteFrame(const PVideoFrame& frame, const FrameExtras& extras) override;
  // A stream ends with its last frame.
  void WriteEnd() override {}

 private:
  stream::StreamFormat format_;
  std::optional<stream::Y4mHeader> header_;
  stream::StreamWriter writer_;
  std::vector<stream::ConstByteSpan> pieces_;
};

}  // namespace tonewright

#endif
