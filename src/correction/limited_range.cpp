/*
 * Builds the one-line note a host shows when a limited-range source gave levels to parameters a
 * call left out.
 */
#include "correction/limited_range.h"

namespace correction {

namespace {

// The texts `Text` makes of the levels, "and" between each two.
template <class Text>
std::string JoinedWithAnd(std::span<const RangeLevel> levels, Text text) {
  std::string joined;
  for (const RangeLevel& level : levels)
    joined += (joined.empty() ? "" : " and ") + text(level);
  return joined;
}

}  // namespace

std::string LimitedRangeNote(std::string_view reason, std::span<const RangeLevel> taken,
                             std::span<const RangeLevel> to_choose, std::string_view prefix) {
  // No note at all when nothing was taken, even if `to_choose` names parameters.
  if (taken.empty()) return "";
  const std::string levels = JoinedWithAnd(taken, [&](const RangeLevel& level) {
    return std::string(prefix) + level.parameter + " " + std::to_string(level.level);
  });
  const std::string parameters = JoinedWithAnd(
      to_choose, [&](const RangeLevel& level) { return std::string(prefix) + level.parameter; });
  return std::string(reason) + ": taking " + levels + "; give " + parameters +
         " to choose otherwise";
}

}  // namespace correction
