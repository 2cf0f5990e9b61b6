// How a frame's level is measured, and the keywords of `p` that choose it.
#ifndef LEVELWISE_CORRECTION_MEASURE_MODE_H
#define LEVELWISE_CORRECTION_MEASURE_MODE_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "script_names/ascii_case.h"

namespace correction {

// How a frame's level is measured, and so which gain rule applies to it.
enum class MeasureMode : int32_t { Max = 0, Average = 1, Median = 2 };

// The keywords of `p`, indexed by MeasureMode.
inline constexpr const char* kMeasureKeywords[] = {"max", "average", "median"};

// The mode a keyword names, whole and in any ASCII case, as script names
// compare; nothing for any other text.
constexpr std::optional<MeasureMode> MeasureKeyword(std::string_view keyword) {
  for (size_t mode = 0; mode < std::size(kMeasureKeywords); ++mode) {
    if (script_names::EqualsIgnoringAsciiCase(keyword, kMeasureKeywords[mode])) {
      return MeasureMode(mode);
    }
  }
  return std::nullopt;
}

// The mode the filter runs in for `p`: any text that names no mode, the
// empty string included, means Average, as does a missing string.
constexpr MeasureMode ParseMeasureMode(const char* keyword) {
  if (!keyword) return MeasureMode::Average;
  return MeasureKeyword(keyword).value_or(MeasureMode::Average);
}

}  // namespace correction

#endif
