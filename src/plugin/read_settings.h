#ifndef LEVELWISE_PLUGIN_READ_SETTINGS_H
#define LEVELWISE_PLUGIN_READ_SETTINGS_H

#include "avisynth.h"
#include "correction/filter_settings.h"

// The keyword of `p`: "max", "average" or "median", whole and without regard
// to ASCII case. Anything else, the empty string included, means Average.
MeasureMode ParseMeasureMode(const char* keyword);

// Reads the script arguments of Levelwise (position 0 is the clip) with their
// defaults. No value is range-checked.
FilterSettings ReadFilterSettings(const AVSValue& args);

#endif
