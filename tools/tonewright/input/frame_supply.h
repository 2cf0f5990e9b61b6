// Where the source clip gets stream frames from, by frame number: read once in
// stream order, or spooled for an --order list that may ask for any frame at
// any time. Either way a frame's bytes are read straight into a host frame,
// whose buffer comes back from the host's pool once the frame is done with,
// so a long run reads into the same few buffers throughout.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_FRAME_SUPPLY_H
#define LEVELWISE_TONEWRIGHT_INPUT_FRAME_SUPPLY_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filter/frame_layout.h"
#include "input/frame_order.h"
#include "stream/input_file.h"
#include "stream/stream_reader.h"

namespace tonewright {

class FrameSupply {
 public:
  virtual ~FrameSupply() = default;
  // True when the stream has frame `n`, reading on as far as needed to know.
  virtual bool Has(int n) = 0;
  // Frame `n`, which Has(n) has confirmed; valid until the supply reads
  // again. Throws ToolError when it cannot be served.
  virtual const SourceFrame& Frame(int n) = 0;
};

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
  SequentialSupply(stream::FrameReader& reader, stream::InputFile& input,
                   const stream::StreamFormat& format, size_t window = 4);
  bool Has(int n) override;
  const SourceFrame& Frame(int n) override;

 private:
  bool ReadOneMore();

  stream::FrameReader& reader_;
  stream::InputFile& input_;
  stream::StreamFormat format_;
  std::vector<SourceFrame> kept_;  // frame k in kept_[k % window]
  std::vector<stream::ByteSpan> pieces_;
  std::vector<uint8_t> arriving_;
  int next_ = 0;
  bool ended_ = false;
};

// An unnamed file in $TMPDIR (or /tmp) that keeps what a pipe delivered, for
// frames to be read back in any order.
class SpoolFile {
 public:
  SpoolFile();
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Appends; throws ToolError naming the spool's folder.
  void Append(stream::ConstByteSpan bytes);
  int64_t size() const { return size_; }
  void ReadAt(int64_t offset, std::span<const stream::ByteSpan> pieces) const;

 private:
  [[noreturn]] void Fail(const std::string& what) const;

  std::string folder_;
  int fd_ = -1;
  int64_t size_ = 0;
};

// Frames in any order. A seekable input is indexed and read back in place; a
// pipe is copied to a spool file as far as the frames asked for
// (Streaming.AnOrderOnAPipeReadsOnlyAsFarAsItNeeds). Nothing past the frames
// asked for is read.
class SpooledSupply final : public FrameSupply {
 public:
  SpooledSupply(stream::FrameReader& reader, stream::InputFile& input,
                const stream::StreamFormat& format);

  bool Has(int n) override;
  const SourceFrame& Frame(int n) override;
  // Frames found so far: all of them once Has() has answered false.
  int64_t frames_found() const { return static_cast<int64_t>(index_.size()); }

 private:
  struct Place {
    int64_t offset;
    std::string parameters;
  };

  bool IndexOneMore();

  stream::FrameReader& reader_;
  stream::InputFile& input_;
  stream::StreamFormat format_;
  std::unique_ptr<SpoolFile> spool_;  // only for an input that cannot seek
  std::vector<Place> index_;
  bool ended_ = false;
  std::string parameters_;
  std::vector<uint8_t> chunk_;
  SourceFrame current_;
  int current_number_ = -1;
  std::vector<stream::ByteSpan> pieces_;
};

// The supply a run reads from, and the frame count its source clip claims.
struct RunSupply {
  std::unique_ptr<FrameSupply> supply;
  int clip_length = 0;
};

// Sequential for the stream order, spooled for an --order list. The list is
// checked against the stream here, reading as far as its highest frame, so a
// number outside the clip is a ToolError before anything is written.
RunSupply SupplyFor(const std::optional<FrameOrder>& order, const stream::StreamInput& opened,
                    stream::InputFile& input);

}  // namespace tonewright

#endif
