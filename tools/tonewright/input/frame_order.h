// The frame numbers to request, in request order: --order's comma-separated
// numbers and ranges, or the stream order when no list is given. Ranges are
// kept as ranges, so a long list costs no memory.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_FRAME_ORDER_H
#define LEVELWISE_TONEWRIGHT_INPUT_FRAME_ORDER_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tonewright {

// Inclusive at both ends; `last` below `first` runs backwards.
struct FrameRun {
  int first = 0;
  int last = 0;
};

struct FrameOrder {
  std::vector<FrameRun> runs;
};

// Throws UsageError naming the item it cannot read.
FrameOrder ParseFrameOrder(std::string_view text);

int64_t OrderLength(const FrameOrder& order);
int HighestFrame(const FrameOrder& order);
// The first number in request order that is not below `frame_count`.
std::optional<int> FirstOutside(const FrameOrder& order, int64_t frame_count);

// Walks an order, or counts up from 0 without end for the stream order.
class FrameSequence {
 public:
  explicit FrameSequence(std::optional<FrameOrder> order) : order_(std::move(order)) {}
  std::optional<int> Next();

 private:
  std::optional<FrameOrder> order_;
  size_t run_ = 0;
  int64_t step_ = 0;
};

}  // namespace tonewright

#endif
