// Reading a stream frame after frame, each as the stream stores it. A
// YUV4MPEG2 stream states its size and rate in its header, and each frame is
// a "FRAME" line, with optional parameters, then the Y, U and V planes. A raw
// BGRA stream is frame after frame with no headers, so its size and rate come
// from the caller and its length must be a whole number of frames.
#ifndef LEVELWISE_STREAM_STREAM_READER_H
#define LEVELWISE_STREAM_STREAM_READER_H

#include <cstdint>
#include <memory>
#include <optional>

#include "stream/input_file.h"
#include "stream/stream_format.h"
#include "stream/y4m_header.h"

namespace stream {

class FrameReader {
 public:
  virtual ~FrameReader() = default;
  // False at a clean end of the stream. Throws StreamError for a frame that
  // is cut short or malformed.
  virtual bool ReadNext(StoredFrame& frame) = 0;
  // The stream's frame count when the input's size tells it.
  virtual std::optional<int64_t> KnownFrameCount() const = 0;
};

// An opened stream: its format, its header for YUV4MPEG2, and the reader for
// its frames, which reads from the InputFile it was opened on.
struct StreamInput {
  StreamFormat format;
  std::optional<Y4mHeader> header;  // YUV4MPEG2 only
  std::unique_ptr<FrameReader> reader;
};

// Reads and checks the header; throws StreamError naming the input.
StreamInput OpenY4m(InputFile& input);

// Throws StreamError when a regular file's size is not a whole number of
// frames, so such a file fails before anything is written.
StreamInput OpenBgra(InputFile& input, const FrameSize& size, const Rate& rate);

}  // namespace stream

#endif
