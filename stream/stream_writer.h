// Writing a stream: the YUV4MPEG2 header, then each frame as one record in
// the stream's format, a FRAME line and the planes for YUV4MPEG2, the bare
// pixels for raw BGRA. A frame's bytes may lie in several pieces (the rows of
// a host frame): they are written from where they are, not gathered first.
#ifndef LEVELWISE_STREAM_STREAM_WRITER_H
#define LEVELWISE_STREAM_STREAM_WRITER_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stream/output_file.h"
#include "stream/scatter_io.h"
#include "stream/stream_format.h"
#include "stream/y4m_header.h"

namespace stream {

class StreamWriter {
 public:
  StreamWriter(OutputFile& output, const StreamFormat& format) : output_(output), format_(format) {}

  // Nothing to write without a header: a raw BGRA stream has none.
  void WriteHeader(const std::optional<Y4mHeader>& header);
  // A frame whose bytes in stream layout are `pieces`, one after another; a
  // YUV4MPEG2 FRAME line repeats `parameters` before them.
  void WriteFrame(std::string_view parameters, std::span<const ConstByteSpan> pieces);
  void WriteFrame(const StoredFrame& frame);
  int64_t frames_written() const { return frames_written_; }

 private:
  OutputFile& output_;
  StreamFormat format_;
  std::string line_;
  std::vector<ConstByteSpan> record_;
  int64_t frames_written_ = 0;
};

}  // namespace stream

#endif
