// What a limited-range source changes. Such a picture keeps within codes 16
// (black) to 235 (white), and players clip whatever lies beyond, so the
// output levels a call leaves out are 16 and 235 for it rather than the
// filter's defaults, 0 and 255, which suit a full-range picture. Every host
// that tells a limited-range source apart applies this rule, and says so in
// the same words.
#ifndef LEVELWISE_CORRECTION_LIMITED_RANGE_H
#define LEVELWISE_CORRECTION_LIMITED_RANGE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "correction/filter_parameters.h"
#include "correction/filter_settings.h"

namespace correction {

// A level a limited-range source gives a parameter.
struct RangeLevel {
  const char* parameter;
  int32_t level;
};

inline constexpr RangeLevel kLimitedRangeLevels[] = {{"min", 16}, {"max", 235}};

// The level a limited-range source gives the parameter of that name, if any.
constexpr std::optional<int32_t> LimitedRangeLevel(std::string_view parameter) {
  for (const RangeLevel& level : kLimitedRangeLevels) {
    if (parameter == level.parameter) return level.level;
  }
  return std::nullopt;
}

// A call's arguments as a limited-range source reads them: a parameter with
// a limited-range level has that level for its default.
template <class Arguments>
struct LimitedRangeArguments {
  const Arguments& args;
  const char* String(int i, const char* def) const { return args.String(i, def); }
  int Int(int i, int def) const {
    return args.Int(i, LimitedRangeLevel(ParameterAt(i).name).value_or(def));
  }
  double Float(int i, float def) const { return args.Float(i, def); }
};

// The settings a call gives for frames of a limited-range source; `args` as
// SettingsFromArguments takes them.
template <class Arguments>
FilterSettings LimitedRangeSettings(const Arguments& args) {
  return SettingsFromArguments(LimitedRangeArguments<Arguments>{args});
}

// "REASON: taking min 16 and max 235; give min and max to choose otherwise":
// the levels `taken` for the parameters a call left out, then the
// parameters `to_choose` names, each name after `prefix`. Empty when
// nothing was taken.
std::string LimitedRangeNote(std::string_view reason, std::span<const RangeLevel> taken,
                             std::span<const RangeLevel> to_choose, std::string_view prefix);

}  // namespace correction

#endif
