// The frames of a YUV4MPEG2 stream after its header: a "FRAME" line, with
// optional parameters, then the Y, U and V planes.
#ifndef LEVELWISE_TONEWRIGHT_Y4M_FRAME_READER_H
#define LEVELWISE_TONEWRIGHT_Y4M_FRAME_READER_H

#include "frame_reader.h"
#include "input_file.h"
#include "stream_format.h"
#include "y4m_header.h"

// Reads and checks the stream header; throws ToolError naming the input.
Y4mHeader ReadY4mHeader(InputFile& input);

class Y4mFrameReader final : public FrameReader {
 public:
  Y4mFrameReader(InputFile& input, const StreamFormat& format);
  bool ReadNext(StoredFrame& frame) override;
  std::optional<int64_t> KnownFrameCount() const override;

 private:
  [[noreturn]] void CutShort(size_t got) const;

  InputFile& input_;
  StreamFormat format_;
  int64_t data_start_;
  int64_t frames_read_ = 0;
};

#endif
