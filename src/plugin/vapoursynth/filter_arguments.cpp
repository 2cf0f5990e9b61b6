/*
 * Adapts the call's map to the correction's settings reading, which asks for parameters by
 * position, and notes which limited-range levels the call left out.
 */
#include "plugin/vapoursynth/filter_arguments.h"

#include "correction/filter_parameters.h"

namespace plugin::vs {

namespace {

// The call's map as the settings reading asks about it, by the names of the
// parameters at the positions it counts.
struct MapArguments {
  const VSMap* in;
  const VSAPI* vsapi;

  const char* String(int i, const char* def) const {
    int error = 0;
    // A missing key or a value of the wrong type sets the error, and the default is used.
    const char* value = vsapi->mapGetData(in, Name(i), 0, &error);
    return error ? def : value;
  }
  int Int(int i, int def) const {
    int error = 0;
    // Values beyond the 32-bit range are clamped to it.
    const int value = vsapi->mapGetIntSaturated(in, Name(i), 0, &error);
    return error ? def : value;
  }
  double Float(int i, float def) const {
    int error = 0;
    const double value = vsapi->mapGetFloat(in, Name(i), 0, &error);
    // The value and the default both pass through float, so either one comes back at float
    // precision.
    return static_cast<double>(error ? def : static_cast<float>(value));
  }
  static const char* Name(int i) { return correction::ParameterAt(i).name; }
};

bool Given(const VSMap* in, const char* name, const VSAPI* vsapi) {
  // Counts elements instead of reading them, so a parameter given with any value counts as given.
  return vsapi->mapNumElements(in, name) > 0;
}

}  // namespace

FilterArguments ReadFilterArguments(const VSMap* in, const VSAPI* vsapi) {
  const MapArguments map{in, vsapi};
  FilterArguments arguments;
  arguments.settings = correction::SettingsFromArguments(map);
  arguments.limited_range_settings = correction::LimitedRangeSettings(map);
  for (const correction::RangeLevel& level : correction::kLimitedRangeLevels) {
    // Only levels whose parameter the call omitted are kept.
    if (!Given(in, level.parameter, vsapi)) arguments.limited_range_levels.push_back(level);
  }
  return arguments;
}

}  // namespace plugin::vs
