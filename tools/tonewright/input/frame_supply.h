// Where the source clip gets stream frames from, by frame number: read once in
// stream order, or spooled for an --order list that may ask for any frame at
// any time.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_FRAME_SUPPLY_H
#define LEVELWISE_TONEWRIGHT_INPUT_FRAME_SUPPLY_H

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/frame_order.h"
#include "stream/input_file.h"
#include "stream/stream_reader.h"

namespace tonewright {

class FrameSupply {
 public:
  virtual ~FrameSupply() = default;
  // True when the stream has frame `n`, reading on as far as needed to know.
  virtual bool Has(int n) = 0;
  // Frame `n`, which Has(n) has confirmed. Throws ToolError when it cannot
  // be served.
  virtual std::shared_ptr<const stream::StoredFrame> Frame(int n) = 0;
  // Reads on to the end of the stream after the last frame asked for, so a
  // damaged tail is reported whatever the order, and the writer of a pipe is
  // not cut off. Throws as reading does. Kept on purpose although the output
  // is complete by then: ErrorCases.BadArgumentsAreNamed ("order stopping
  // before a truncated last frame") pins it.
  virtual void ReadRest() = 0;
};

// Frames for the stream order: read once, front to back, keeping only the
// last few, so memory stays bounded however long the stream, and a frame is
// read only when it is asked for (Streaming.EachFrameIsWrittenBeforeTheNextIsRead).
class SequentialSupply final : public FrameSupply {
 public:
  explicit SequentialSupply(stream::FrameReader& reader, size_t window = 4)
      : reader_(reader), window_(window) {}
  bool Has(int n) override;
  std::shared_ptr<const stream::StoredFrame> Frame(int n) override;
  void ReadRest() override;

 private:
  struct Kept {
    int number;
    std::shared_ptr<const stream::StoredFrame> frame;
  };

  stream::FrameReader& reader_;
  size_t window_;
  std::deque<Kept> kept_;
  int next_ = 0;
  bool ended_ = false;
};

// Frames in any order. A seekable input is indexed and read back in place; a
// pipe is copied to a temporary spool file as far as the frames asked for
// (Streaming.AnOrderOnAPipeReadsOnlyAsFarAsItNeeds).
class SpooledSupply final : public FrameSupply {
 public:
  SpooledSupply(stream::FrameReader& reader, stream::InputFile& input, size_t frame_bytes);
  ~SpooledSupply() override;
  SpooledSupply(const SpooledSupply&) = delete;
  SpooledSupply& operator=(const SpooledSupply&) = delete;

  bool Has(int n) override;
  std::shared_ptr<const stream::StoredFrame> Frame(int n) override;
  // Reads and checks what is left without keeping it; skipped when the
  // input's size already shows it holds whole frames.
  void ReadRest() override;
  // Frames found so far: all of them once Has() has answered false.
  int64_t frames_found() const { return static_cast<int64_t>(index_.size()); }

 private:
  struct Place {
    int64_t offset;
    std::string parameters;
  };

  bool ReadOneMore();
  int64_t Keep(const stream::StoredFrame& frame);
  void ReadBack(int64_t offset, std::vector<uint8_t>& bytes);

  stream::FrameReader& reader_;
  stream::InputFile& input_;
  size_t frame_bytes_;
  FILE* spool_ = nullptr;  // only for an input that cannot seek
  std::vector<Place> index_;
  int64_t resume_at_ = 0;  // where sequential reading goes on in a seekable input
  bool ended_ = false;
  int last_number_ = -1;
  std::shared_ptr<const stream::StoredFrame> last_frame_;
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
