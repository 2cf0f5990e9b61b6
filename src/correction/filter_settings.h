// The filter's settings, as a script gives them, with their defaults from
// the table of parameters, for the plug-in, the command-line tool and the
// tests.
#ifndef LEVELWISE_CORRECTION_FILTER_SETTINGS_H
#define LEVELWISE_CORRECTION_FILTER_SETTINGS_H

#include <cstdint>
#include <string_view>

#include "correction/constant_text.h"
#include "correction/filter_parameters.h"
#include "correction/measure_mode.h"

namespace correction {

// The script arguments as delivered, without any range check. `end` stands
// before `start` here, though the arguments read `start` first; nothing
// depends on the field order.
struct FilterSettings {
  int32_t min = DefaultOf<int32_t>("min");
  int32_t max = DefaultOf<int32_t>("max");
  int32_t dynamicity = DefaultOf<int32_t>("dynamicity");
  int32_t scene = DefaultOf<int32_t>("scene");
  int32_t end = DefaultOf<int32_t>("end");
  int32_t start = DefaultOf<int32_t>("start");
  double start_angle = DefaultOf<float>("start_angle");
  double end_angle = DefaultOf<float>("end_angle");
  MeasureMode measure_mode = ParseMeasureMode(DefaultOf<const char*>("p"));
};

inline constexpr FilterSettings kDefaultSettings{};

// The parameters of the script function Levelwise as the plug-in registers
// them: the clip, then every parameter, named and optional, in the order
// SettingsFromArguments reads them. A program that rebuilds the settings
// from a registered function compares its signature with this one first.
constexpr void WriteScriptSignature(TextWriter& text) {
  text << 'c';
  for (const FilterParameter& parameter : kFilterParameters)
    text << '[' << parameter.name << ']' << parameter.script_type;
}
inline constexpr auto& kScriptSignature = kConstantText<WriteScriptSignature>.text;
static_assert(std::string_view(kScriptSignature) ==
              "c[p]s[min]i[max]i[dynamicity]i[scene]i[start]i[end]i[start_angle]f[end_angle]f");

// The settings a script call gives, written once for every way of reading
// a call's arguments. `Arguments` is a view of the argument array: String(i,
// def), Int(i, def) and Float(i, def) read the value bound to the
// signature's parameter i (0 is the clip), or give the default when the
// script left it out. Each argument is read once, in argument order, so a
// host sees exactly these reads; no value is range-checked.
template <class Arguments>
FilterSettings SettingsFromArguments(const Arguments& args) {
  FilterSettings settings;
  settings.measure_mode =
      ParseMeasureMode(args.String(ParameterPosition("p"), DefaultOf<const char*>("p")));
  settings.min = args.Int(ParameterPosition("min"), DefaultOf<int32_t>("min"));
  settings.max = args.Int(ParameterPosition("max"), DefaultOf<int32_t>("max"));
  settings.dynamicity = args.Int(ParameterPosition("dynamicity"), DefaultOf<int32_t>("dynamicity"));
  settings.scene = args.Int(ParameterPosition("scene"), DefaultOf<int32_t>("scene"));
  settings.start = args.Int(ParameterPosition("start"), DefaultOf<int32_t>("start"));
  settings.end = args.Int(ParameterPosition("end"), DefaultOf<int32_t>("end"));
  // The defaults are single-precision values, widened when read.
  settings.start_angle =
      args.Float(ParameterPosition("start_angle"), DefaultOf<float>("start_angle"));
  settings.end_angle = args.Float(ParameterPosition("end_angle"), DefaultOf<float>("end_angle"));
  return settings;
}

}  // namespace correction

#endif
