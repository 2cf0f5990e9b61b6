#include "plugin/vapoursynth/filter_arguments.h"

namespace plugin::vs {

namespace {

// The argument names by their position in the AviSynth+ signature, which
// the settings reading counts in; 0 is the clip.
constexpr const char* kArgumentNames[] = {"clip",  "p",     "min", "max",         "dynamicity",
                                          "scene", "start", "end", "start_angle", "end_angle"};

constexpr int32_t kLimitedMin = 16;
constexpr int32_t kLimitedMax = 235;

// The call's map as the settings reading asks about it.
struct MapArguments {
  const VSMap* in;
  const VSAPI* vsapi;

  const char* String(int i, const char* def) const {
    int error = 0;
    const char* value = vsapi->mapGetData(in, kArgumentNames[i], 0, &error);
    return error ? def : value;
  }
  int Int(int i, int def) const {
    int error = 0;
    const int value = vsapi->mapGetIntSaturated(in, kArgumentNames[i], 0, &error);
    return error ? def : value;
  }
  double Float(int i, float def) const {
    int error = 0;
    const double value = vsapi->mapGetFloat(in, kArgumentNames[i], 0, &error);
    return static_cast<double>(error ? def : static_cast<float>(value));
  }
};

bool Given(const VSMap* in, const char* name, const VSAPI* vsapi) {
  return vsapi->mapNumElements(in, name) > 0;
}

}  // namespace

FilterArguments ReadFilterArguments(const VSMap* in, const VSAPI* vsapi) {
  FilterArguments arguments;
  arguments.settings = correction::SettingsFromArguments(MapArguments{in, vsapi});
  arguments.min_given = Given(in, "min", vsapi);
  arguments.max_given = Given(in, "max", vsapi);
  return arguments;
}

correction::FilterSettings LimitedRangeSettings(const FilterArguments& arguments) {
  correction::FilterSettings limited = arguments.settings;
  if (!arguments.min_given) limited.min = kLimitedMin;
  if (!arguments.max_given) limited.max = kLimitedMax;
  return limited;
}

}  // namespace plugin::vs
