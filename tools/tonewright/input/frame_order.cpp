/*
 * Parses --order into runs and walks them. ParseFrameOrder splits the text on commas and reads
 * each item as one number or a dash-separated range. The measuring functions work on the runs
 * without expanding them. FrameSequence::Next hands out numbers one at a time, keeping its place
 * as a run index and a step within that run.
 */
#include "input/frame_order.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "shared/tool_error.h"
#include "stream/text.h"

namespace tonewright {

namespace {

[[noreturn]] void BadItem(std::string_view item) {
  throw UsageError("--order: \"" + std::string(item) +
                   "\" is not a frame number or a range like 10-20");
}

int ReadFrameNumber(std::string_view text, std::string_view item) {
  // The digit check refuses signs, spaces and empty parts, so "3-", "-5" and ",," all end in
  // BadItem.
  const bool digits_only = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  if (!digits_only) BadItem(item);
  const auto value = stream::ParseInteger(text);
  // Frame numbers are ints in the plug-in interface: a larger number is a
  // mistake on the command line, whatever the input turns out to hold.
  constexpr int kLargest = std::numeric_limits<int>::max();
  if (!value || *value > kLargest) {
    throw UsageError("--order: frame " + std::string(text) + " is past the largest frame number, " +
                     std::to_string(kLargest));
  }
  return static_cast<int>(*value);
}

FrameRun ReadRun(std::string_view item) {
  // Only the first dash splits the item, so in "1-2-3" the part "2-3" is read as a number and
  // refused.
  const size_t dash = item.find('-');
  if (dash == std::string_view::npos) {
    const int frame = ReadFrameNumber(item, item);
    return {frame, frame};
  }
  return {ReadFrameNumber(item.substr(0, dash), item),
          ReadFrameNumber(item.substr(dash + 1), item)};
}

int64_t RunLength(const FrameRun& run) {
  // The subtraction is done in 64 bits, so the run 0-2147483647 has a length of 2147483648 without
  // overflow.
  return std::abs(static_cast<int64_t>(run.last) - run.first) + 1;
}

int64_t RunStep(const FrameRun& run) {
  return run.last < run.first ? -1 : 1;
}

}  // namespace

FrameOrder ParseFrameOrder(std::string_view text) {
  FrameOrder order;
  size_t at = 0;
  while (true) {
    // find gives npos after the last comma, and min clamps it to the text's end, so the last item
    // is the rest of the text. An empty text yields one empty item, which is refused.
    const size_t comma = std::min(text.find(',', at), text.size());
    order.runs.push_back(ReadRun(text.substr(at, comma - at)));
    if (comma == text.size()) break;
    at = comma + 1;
  }
  return order;
}

int64_t OrderLength(const FrameOrder& order) {
  int64_t length = 0;
  for (const FrameRun& run : order.runs)
    length += RunLength(run);
  return length;
}

int HighestFrame(const FrameOrder& order) {
  // Starting at 0 is harmless, since parsed frame numbers are never negative.
  int highest = 0;
  for (const FrameRun& run : order.runs)
    highest = std::max({highest, run.first, run.last});
  return highest;
}

std::optional<int> FirstOutside(const FrameOrder& order, int64_t frame_count) {
  for (const FrameRun& run : order.runs) {
    // A backwards run starting outside is caught here: 12-5 with 10 frames gives 12.
    if (run.first >= frame_count) return run.first;
    // A run that starts inside reaches outside only at its far end.
    if (run.last >= frame_count) return static_cast<int>(frame_count);
  }
  return std::nullopt;
}

std::optional<int> FrameSequence::Next() {
  if (!order_) {
    // Stream order stops after the largest int frame number, since frame numbers are ints.
    if (step_ > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(step_++);
  }
  // Once step_ reaches a run's length, the walk moves on to the next run; every parsed run has at
  // least one frame.
  while (run_ < order_->runs.size() && step_ == RunLength(order_->runs[run_])) {
    ++run_;
    step_ = 0;
  }
  if (run_ == order_->runs.size()) return std::nullopt;
  const FrameRun& run = order_->runs[run_];
  // For example, the run 9-0 at step 3 yields 9 + (-1 × 3) = 6.
  return static_cast<int>(run.first + RunStep(run) * step_++);
}

}  // namespace tonewright
