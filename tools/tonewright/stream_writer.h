// Writing the filtered stream: the YUV4MPEG2 header as the input had it, then
// each frame as one record, in the input's format.
#ifndef LEVELWISE_TONEWRIGHT_STREAM_WRITER_H
#define LEVELWISE_TONEWRIGHT_STREAM_WRITER_H

#include <cstdint>
#include <optional>
#include <vector>

#include "avisynth.h"
#include "frame_reader.h"
#include "output_file.h"
#include "stream_format.h"
#include "y4m_header.h"

class StreamWriter {
 public:
  StreamWriter(OutputFile& output, const StreamFormat& format) : output_(output), format_(format) {}

  void WriteHeader(const std::optional<Y4mHeader>& header);
  // `source` is the stream frame the filter made `frame` from: it gives the
  // FRAME parameters and the chroma samples a host frame does not hold.
  void WriteFrame(const PVideoFrame& frame, const StoredFrame& source);
  int64_t frames_written() const { return frames_written_; }

 private:
  OutputFile& output_;
  StreamFormat format_;
  std::vector<uint8_t> record_;
  int64_t frames_written_ = 0;
};

#endif
