/*
 * Serves a producer's frames in stream order, reading only as far as asked into a ring of window
 * kept frames, where frame k sits in slot k % window. Because of this, only the most recent few
 * frames can be returned.
 */
#include "input/sequential_supply.h"

#include <utility>

#include "shared/tool_error.h"

namespace tonewright {

SequentialSupply::SequentialSupply(std::unique_ptr<FrameProducer> producer, size_t window)
    : producer_(std::move(producer)), kept_(window) {}

bool SequentialSupply::Has(int n) {
  while (next_ <= n && !ended_) {
    ended_ = !producer_->Next(kept_[static_cast<size_t>(next_) % kept_.size()]);
    if (!ended_) ++next_;
  }
  return n >= 0 && n < next_;
}

const SourceFrame& SequentialSupply::Frame(int n) {
  if (!Has(n)) throw NoSuchFrame(producer_->noun(), n);
  // A frame older than the ring holds has been overwritten and cannot be read again.
  if (n < next_ - static_cast<int>(kept_.size())) {
    throw ToolError("frame " + std::to_string(n) + " was asked for after the " + producer_->noun() +
                    " had passed it; --order reads any order");
  }
  return kept_[static_cast<size_t>(n) % kept_.size()];
}

}  // namespace tonewright
