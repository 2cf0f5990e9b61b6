// The arguments of levelwise.Levelwise, read into the filter's settings by
// the same reading as the AviSynth+ plug-in's (correction::
// SettingsFromArguments): the same defaults, no range checks, and any `p`
// that names no mode means average. VapourSynth hands integers over as 64
// bits and floats as doubles: integers are saturated to 32 bits, and the
// angles narrowed to 32-bit floats, which is what the AviSynth+ plug-in
// receives, so that the same values give the same frames in both hosts.
#ifndef LEVELWISE_PLUGIN_VAPOURSYNTH_FILTER_ARGUMENTS_H
#define LEVELWISE_PLUGIN_VAPOURSYNTH_FILTER_ARGUMENTS_H

#include "VapourSynth4.h"
#include "correction/filter_settings.h"

namespace plugin::vs {

struct FilterArguments {
  correction::FilterSettings settings;
  bool min_given = false;
  bool max_given = false;
};

FilterArguments ReadFilterArguments(const VSMap* in, const VSAPI* vsapi);

// The settings for frames marked limited range: 16 and 235 for whichever of
// min and max the call left out, as tonewright takes them for a
// limited-range stream.
correction::FilterSettings LimitedRangeSettings(const FilterArguments& arguments);

}  // namespace plugin::vs

#endif
