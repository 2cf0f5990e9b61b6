// Reading a stream frame after frame, each as the stream stores it. A
// YUV4MPEG2 stream states its size and rate in its header, and each frame is
// a "FRAME" line, with optional parameters, then the Y, U and V planes. A raw
// BGRA stream is frame after frame with no headers, so its size and rate come
// from the caller and its length must be a whole number of frames.
//
// A frame is read in two steps, so that the caller decides where its bytes
// go: NextFrame reads up to them, then one of the ReadFrameBytes forms,
// CopyFrameBytes or SkipFrameBytes takes them. Whichever it is, a stream that
// ends inside the frame is reported the same way.
#ifndef LEVELWISE_STREAM_STREAM_READER_H
#define LEVELWISE_STREAM_STREAM_READER_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stream/input_file.h"
#include "stream/scatter_io.h"
#include "stream/stream_format.h"
#include "stream/y4m_header.h"

namespace stream {

class FrameReader {
 public:
  FrameReader(InputFile& input, const StreamFormat& format) : input_(input), format_(format) {}
  virtual ~FrameReader() = default;
  FrameReader(const FrameReader&) = delete;
  FrameReader& operator=(const FrameReader&) = delete;

  // Reads as far as the next frame's bytes; a YUV4MPEG2 frame's FRAME
  // parameters land in `parameters`. False at a clean end of the stream.
  // Throws StreamError for a malformed or cut FRAME line.
  virtual bool NextFrame(std::string& parameters) = 0;

  // The frame's bytes after NextFrame. Each form throws StreamError naming
  // the frame when the stream ends first.
  // Into `pieces`, which together hold exactly the frame's bytes.
  void ReadFrameBytes(std::span<const ByteSpan> pieces);
  // Into `bytes`, which grows as they arrive: a frame whose bytes never come
  // costs no memory for them.
  void ReadFrameBytes(std::vector<uint8_t>& bytes);
  // To `sink` a chunk at a time, through `buffer`, which the caller keeps.
  void CopyFrameBytes(const std::function<void(ConstByteSpan)>& sink, std::vector<uint8_t>& buffer);
  // Past them without reading them: for an input that can seek.
  void SkipFrameBytes();

  // NextFrame and the bytes into `frame.bytes`; false at a clean end.
  bool ReadNext(StoredFrame& frame);

  // The stream's frame count when the input's size tells it.
  virtual std::optional<int64_t> KnownFrameCount() const = 0;
  // Frames whose bytes have been read whole.
  int64_t frames_read() const { return frames_read_; }

 protected:
  // Says that the stream ended after `got` bytes of the current frame.
  [[noreturn]] virtual void CutShort(size_t got) const = 0;

  InputFile& input_;
  StreamFormat format_;
  int64_t frames_read_ = 0;

 private:
  void Finish(size_t got);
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

// How much of a raw input a run looks at: all of it, so that a regular
// file's size must be a whole number of frames and such a file fails before
// anything is written; or only the frames it reads.
enum class RawExtent { WholeInput, FramesRead };

StreamInput OpenBgra(InputFile& input, const FrameSize& size, const Rate& rate,
                     RawExtent extent = RawExtent::WholeInput);

}  // namespace stream

#endif
