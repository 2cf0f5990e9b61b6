// The filter's settings, as a script gives them, with their defaults stated
// once for the plug-in, the command-line tool and the tests.
#ifndef LEVELWISE_CORRECTION_FILTER_SETTINGS_H
#define LEVELWISE_CORRECTION_FILTER_SETTINGS_H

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

// The angle defaults are single-precision values: the host hands them to the
// filter widened to double, so an absent angle reads as 0.14000000059604645.
inline constexpr float kDefaultStartAngle = 0.14f;
inline constexpr float kDefaultEndAngle = 0.02f;

// The script arguments as delivered, without any range check. `end` stands
// before `start` here, though the arguments read `start` first; nothing
// depends on the field order.
struct FilterSettings {
  int32_t min = 0;
  int32_t max = 255;
  int32_t dynamicity = 5;
  int32_t scene = 20;
  int32_t end = 153;
  int32_t start = 0;
  double start_angle = double{kDefaultStartAngle};
  double end_angle = double{kDefaultEndAngle};
  MeasureMode measure_mode = MeasureMode::Max;
};

inline constexpr FilterSettings kDefaultSettings{};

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

// The parameters of the script function Levelwise as the plug-in registers
// them: the clip, then the settings in the order SettingsFromArguments reads
// them. A program that rebuilds the settings from a registered function
// compares its signature with this one first.
inline constexpr char kScriptSignature[] =
    "c[p]s[min]i[max]i[dynamicity]i[scene]i[start]i[end]i[start_angle]f[end_angle]f";

// The settings a script call gives, written once for every way of reading
// a call's arguments. `Arguments` is a view of the argument array: String(i,
// def), Int(i, def) and Float(i, def) read the value bound to the
// signature's parameter i (0 is the clip), or give the default when the
// script left it out. Each argument is read once, in argument order, so a
// host sees exactly these reads; no value is range-checked.
template <class Arguments>
FilterSettings SettingsFromArguments(const Arguments& args) {
  const FilterSettings& defaults = kDefaultSettings;
  FilterSettings settings;
  settings.measure_mode = ParseMeasureMode(args.String(1, kMeasureKeywords[0]));
  settings.min = args.Int(2, defaults.min);
  settings.max = args.Int(3, defaults.max);
  settings.dynamicity = args.Int(4, defaults.dynamicity);
  settings.scene = args.Int(5, defaults.scene);
  settings.start = args.Int(6, defaults.start);
  settings.end = args.Int(7, defaults.end);
  // The defaults are single-precision values, widened when read.
  settings.start_angle = args.Float(8, kDefaultStartAngle);
  settings.end_angle = args.Float(9, kDefaultEndAngle);
  return settings;
}

}  // namespace correction

#endif
