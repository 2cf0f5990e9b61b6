// Frames in any order. A seekable input is indexed and read back in place; a
// pipe is copied to a temporary spool file as far as the frames asked for.
#ifndef LEVELWISE_TONEWRIGHT_SPOOLED_SUPPLY_H
#define LEVELWISE_TONEWRIGHT_SPOOLED_SUPPLY_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame_supply.h"
#include "input_file.h"

class SpooledSupply final : public FrameSupply {
 public:
  SpooledSupply(FrameReader& reader, InputFile& input, size_t frame_bytes);
  ~SpooledSupply() override;
  SpooledSupply(const SpooledSupply&) = delete;
  SpooledSupply& operator=(const SpooledSupply&) = delete;

  bool Has(int n) override;
  std::shared_ptr<const StoredFrame> Frame(int n) override;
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
  int64_t Keep(const StoredFrame& frame);
  void ReadBack(int64_t offset, std::vector<uint8_t>& bytes);

  FrameReader& reader_;
  InputFile& input_;
  size_t frame_bytes_;
  FILE* spool_ = nullptr;  // only for an input that cannot seek
  std::vector<Place> index_;
  int64_t resume_at_ = 0;  // where sequential reading goes on in a seekable input
  bool ended_ = false;
  int last_number_ = -1;
  std::shared_ptr<const StoredFrame> last_frame_;
};

#endif
