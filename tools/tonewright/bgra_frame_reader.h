// The frames of a raw BGRA stream: frame after frame, no headers, so the
// stream's size must be a whole number of frames.
#ifndef LEVELWISE_TONEWRIGHT_BGRA_FRAME_READER_H
#define LEVELWISE_TONEWRIGHT_BGRA_FRAME_READER_H

#include "frame_reader.h"
#include "input_file.h"
#include "stream_format.h"

class BgraFrameReader final : public FrameReader {
 public:
  // Throws ToolError when a regular file's size is not a whole number of
  // frames, so such a file fails before anything is written.
  BgraFrameReader(InputFile& input, const StreamFormat& format);
  bool ReadNext(StoredFrame& frame) override;
  std::optional<int64_t> KnownFrameCount() const override;

 private:
  InputFile& input_;
  StreamFormat format_;
  int64_t frames_read_ = 0;
};

#endif
