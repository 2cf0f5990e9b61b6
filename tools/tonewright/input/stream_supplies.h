// The frames of a YUV4MPEG2 or raw BGRA stream, by frame number: read once in
// stream order, or spooled for an --order list that may ask for any frame at
// any time. Either way a frame's bytes are read straight into a host frame.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_STREAM_SUPPLIES_H
#define LEVELWISE_TONEWRIGHT_INPUT_STREAM_SUPPLIES_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/source_input.h"
#include "input/spool_file.h"
#include "stream/input_file.h"
#include "stream/stream_reader.h"

namespace tonewright {

// Frames for the stream order: read once, front to back, keeping only the
// last few, so memory stays bounded however long the stream, and a frame is
// read only when it is asked for (Streaming.EachFrameIsWrittenBeforeTheNextIsRead).
//
// Memory follows the bytes that arrive: a frame's host frame is made before
// its bytes come only once the stream has delivered a whole frame, or when
// the input is a file that holds them. Until then they are read into a
// buffer that grows as they come, so a header announcing a huge frame costs
// nothing unless the frame's bytes follow (Memory.ATinyInputNeverBalloons).
class SequentialSupply final : public FrameSupply {
 public:
  SequentialSupply(std::unique_ptr<stream::FrameReader> reader, stream::InputFile& input,
                   const stream::StreamFormat& format, size_t window = 4);
  bool Has(int n) override;
  const SourceFrame& Frame(int n) override;
  int64_t frames_found() const override { return next_; }

 private:
  bool ReadOneMore();

  std::unique_ptr<stream::FrameReader> reader_;
  stream::InputFile& input_;
  stream::StreamFormat format_;
  std::vector<SourceFrame> kept_;  // frame k in kept_[k % window]
  std::vector<stream::ByteSpan> pieces_;
  std::vector<uint8_t> arriving_;
  int next_ = 0;
  bool ended_ = false;
};

// Frames in any order. A seekable input is indexed and read back in place; a
// pipe is copied to a spool file as far as the frames asked for
// (Streaming.AnOrderOnAPipeReadsOnlyAsFarAsItNeeds). Nothing past the frames
// asked for is read.
class SpooledSupply final : public FrameSupply {
 public:
  SpooledSupply(std::unique_ptr<stream::FrameReader> reader, stream::InputFile& input,
                const stream::StreamFormat& format);

  bool Has(int n) override;
  const SourceFrame& Frame(int n) override;
  int64_t frames_found() const override { return static_cast<int64_t>(index_.size()); }

 private:
  struct Place {
    int64_t offset;
    std::string parameters;
  };

  bool IndexOneMore();

  std::unique_ptr<stream::FrameReader> reader_;
  stream::InputFile& input_;
  stream::StreamFormat format_;
  // Only for an input that cannot seek, made when the first frame is read.
  std::unique_ptr<SpoolFile> spool_;
  std::vector<Place> index_;
  bool ended_ = false;
  std::string parameters_;
  std::vector<uint8_t> chunk_;
  SourceFrame current_;
  int current_number_ = -1;
  std::vector<stream::ByteSpan> pieces_;
};

}  // namespace tonewright

#endif
