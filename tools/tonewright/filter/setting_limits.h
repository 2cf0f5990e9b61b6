// The settings the tool refuses, though the plug-in takes them (a script
// may rely on that): levels outside 0 to 255, a min above the max, a
// dynamicity that is no percentage and a negative scene threshold are
// mistakes on the command line, and would turn every frame white or black.
// A scene above 100, which turns the scene test off, is a setting.
#ifndef LEVELWISE_TONEWRIGHT_FILTER_SETTING_LIMITS_H
#define LEVELWISE_TONEWRIGHT_FILTER_SETTING_LIMITS_H

#include <string>
#include <vector>

#include "correction/filter_settings.h"

namespace tonewright {

// Throws UsageError naming the first setting out of bounds. `given` names
// the settings the command line gave; the others are defaults, or levels
// taken for a limited-range input.
void CheckSettingLimits(const correction::FilterSettings& settings,
                        const std::vector<std::string>& given);

}  // namespace tonewright

#endif
