// Frames for the stream order: read once, front to back, keeping only the
// last few, so memory stays bounded however long the stream.
#ifndef LEVELWISE_TONEWRIGHT_SEQUENTIAL_SUPPLY_H
#define LEVELWISE_TONEWRIGHT_SEQUENTIAL_SUPPLY_H

#include <deque>
#include <memory>

#include "frame_supply.h"

class SequentialSupply final : public FrameSupply {
 public:
  explicit SequentialSupply(FrameReader& reader, size_t window = 4)
      : reader_(reader), window_(window) {}
  bool Has(int n) override;
  std::shared_ptr<const StoredFrame> Frame(int n) override;
  void ReadRest() override;

 private:
  struct Kept {
    int number;
    std::shared_ptr<const StoredFrame> frame;
  };

  FrameReader& reader_;
  size_t window_;
  std::deque<Kept> kept_;
  int next_ = 0;
  bool ended_ = false;
};

#endif
