// Reading a stream's frames one after another, each as the stream stores it.
#ifndef LEVELWISE_TONEWRIGHT_FRAME_READER_H
#define LEVELWISE_TONEWRIGHT_FRAME_READER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One frame as stored in the stream: its bytes in stream layout and, for
// YUV4MPEG2, the parameters of its FRAME header (text after "FRAME"), which
// the output repeats.
struct StoredFrame {
  std::string parameters;
  std::vector<uint8_t> bytes;
};

class FrameReader {
 public:
  virtual ~FrameReader() = default;
  // False at a clean end of the stream. Throws ToolError for a frame that is
  // cut short or malformed.
  virtual bool ReadNext(StoredFrame& frame) = 0;
  // The stream's frame count when the input's size tells it.
  virtual std::optional<int64_t> KnownFrameCount() const = 0;
};

#endif
