// The arguments of levelwise.Levelwise, read into the filter's settings by
// the same reading as the AviSynth+ plug-in's (correction::
// SettingsFromArguments): the same defaults, no range checks, and any `p`
// that names no mode means average. VapourSynth hands integers over as 64
// bits and floats as doubles: integers are saturated to 32 bits, and the
// angles narrowed to 32-bit floats, which is what the AviSynth+ plug-in
// receives, so that the same values give the same frames in both hosts.
#ifndef LEVELWISE_PLUGIN_VAPOURSYNTH_FILTER_ARGUMENTS_H
#define LEVELWISE_PLUGIN_VAPOURSYNTH_FILTER_ARGUMENTS_H

#include <vector>

#include "VapourSynth4.h"
#include "correction/filter_settings.h"
#include "correction/limited_range.h"

namespace plugin::vs {

struct FilterArguments {
  correction::FilterSettings settings;
  // For frames marked limited range: the settings, which take the
  // limited-range levels for whichever of their parameters the call left
  // out (correction/limited_range.h), and those levels.
  correction::FilterSettings limited_range_settings;
  std::vector<correction::RangeLevel> limited_range_levels;
};

FilterArguments ReadFilterArguments(const VSMap* in, const VSAPI* vsapi);

}  // namespace plugin::vs

#endif
