// Frames for the stream order: read once, front to back, keeping only the
// last few, so memory stays bounded however long the input, and a frame is
// read only when it is asked for (Streaming.EachFrameIsWrittenBeforeTheNextIsRead).
#ifndef LEVELWISE_TONEWRIGHT_INPUT_SEQUENTIAL_SUPPLY_H
#define LEVELWISE_TONEWRIGHT_INPUT_SEQUENTIAL_SUPPLY_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/frame_producer.h"
#include "input/source_input.h"

namespace tonewright {

class SequentialSupply final : public FrameSupply {
 public:
  explicit SequentialSupply(std::unique_ptr<FrameProducer> producer, size_t window = 4);
  bool Has(int n) override;
  const SourceFrame& Frame(int n) override;
  int64_t frames_found() const override { return next_; }
  std::string Ended() const override { return producer_->Ended(); }

 private:
  std::unique_ptr<FrameProducer> producer_;
  std::vector<SourceFrame> kept_;  // frame k in kept_[k % window]
  int next_ = 0;
  bool ended_ = false;
};

}  // namespace tonewright

#endif
