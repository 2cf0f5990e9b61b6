/*
 * Has reads frames up to n into a sliding window of the last window_ frames, Frame looks n up in
 * that window, and ReadRest drains the reader to its end.
 */
#include "sequential_supply.h"

#include "tool_error.h"

bool SequentialSupply::Has(int n) {
  while (next_ <= n && !ended_) {
    auto frame = std::make_shared<StoredFrame>();
    if (!reader_.ReadNext(*frame)) {
      ended_ = true;
      break;
    }
    kept_.push_back({next_++, std::move(frame)});
    // With the default window of 4, asking for frame 10 leaves frames 7 to 10 kept, so a later
    // request for frame 6 throws.
    if (kept_.size() > window_) kept_.pop_front();
  }
  return n >= 0 && n < next_;
}

std::shared_ptr<const StoredFrame> SequentialSupply::Frame(int n) {
  if (!Has(n)) throw ToolError("the stream has no frame " + std::to_string(n));
  for (const Kept& kept : kept_) {
    if (kept.number == n) return kept.frame;
  }
  throw ToolError("frame " + std::to_string(n) +
                  " was asked for after the stream had passed it; --order reads any order");
}

void SequentialSupply::ReadRest() {
  while (Has(next_)) {
  }
}
