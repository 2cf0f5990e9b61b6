// Writing a stream: the YUV4MPEG2 header, then each frame as one record in
// the stream's format, a FRAME line and the planes for YUV4MPEG2, the bare
// pixels for raw BGRA.
#ifndef LEVELWISE_STREAM_STREAM_WRITER_H
#define LEVELWISE_STREAM_STREAM_WRITER_H

#include <cstdint>
#include <optional>
#include <vector>

#include "stream/output_file.h"
#include "stream/stream_format.h"
#include "stream/y4m_header.h"

namespace stream {

class StreamWriter {
 public:
  StreamWriter(OutputFile& output, const StreamFormat& format) : output_(output), format_(format) {}

  // Nothing to write without a header: a raw BGRA stream has none.
  void WriteHeader(const std::optional<Y4mHeader>& header);
  // `frame.bytes` in stream layout; a YUV4MPEG2 FRAME line repeats
  // `frame.parameters`.
  void WriteFrame(const StoredFrame& frame);
  int64_t frames_written() const { return frames_written_; }

 private:
  OutputFile& output_;
  StreamFormat format_;
  std::vector<uint8_t> record_;
  int64_t frames_written_ = 0;
};

}  // namespace stream

#endif
