/*
 * Checks the filter settings against the tool's own bounds in a fixed order (the four levels, then
 * min against max, then dynamicity, then scene) and throws UsageError for the first that fails, so
 * a command line with several mistakes reports only one per run.
 */
#include "filter/setting_limits.h"

#include <algorithm>

#include "script_names/ascii_case.h"
#include "shared/tool_error.h"

namespace tonewright {

namespace {

constexpr int32_t kTopLevel = 255;

bool Given(const std::vector<std::string>& given, const char* name) {
  return std::any_of(given.begin(), given.end(), [&](const std::string& option) {
    return script_names::EqualsIgnoringAsciiCase(option, name);
  });
}

std::string Shown(const char* name, int32_t value) {
  return std::string("--") + name + " " + std::to_string(value);
}

}  // namespace

void CheckSettingLimits(const correction::FilterSettings& settings,
                        const std::vector<std::string>& given) {
  // The table's order decides which level is named first: with --min -1 and --max 300 the message
  // is about min.
  const struct {
    const char* name;
    int32_t value;
  } levels[] = {{"min", settings.min},
                {"max", settings.max},
                {"start", settings.start},
                {"end", settings.end}};
  for (const auto& level : levels) {
    if (level.value < 0 || level.value > kTopLevel) {
      throw UsageError(Shown(level.name, level.value) + " is no level: levels are 0 to 255");
    }
  }
  if (settings.min > settings.max) {
    // When --max was not given, the max may be one taken for a limited-range input, say 235, so
    // --min 240 is told where 235 came from instead of being shown a --max 235 the user never
    // typed.
    const std::string max = Given(given, "max") ? Shown("max", settings.max)
                                                : "the max of " + std::to_string(settings.max) +
                                                      " taken for this input; give --max too";
    throw UsageError(Shown("min", settings.min) + " is above " + max);
  }
  if (settings.dynamicity < 0 || settings.dynamicity > 100) {
    throw UsageError(Shown("dynamicity", settings.dynamicity) +
                     " is no percentage: it weighs each frame from 0 to 100");
  }
  if (settings.scene < 0) {
    throw UsageError(Shown("scene", settings.scene) +
                     " is negative: the threshold is a percentage from 0 (every frame a new "
                     "scene) up; above 100 no frame is one");
  }
}

}  // namespace tonewright
