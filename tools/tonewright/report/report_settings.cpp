/*
 * Refuses a plug-in whose registered Levelwise signature is not the one the correction code reads,
 * and rebuilds the settings from the bound arguments only when it matches. It also turns settings
 * into a one-line plot caption.
 */
#include "report/report_settings.h"

#include <string_view>

#include "report/report_table.h"
#include "shared/bound_settings.h"
#include "shared/tool_error.h"
#include "stream/text.h"

namespace tonewright {

using embedded_host::NamedArgument;
using embedded_host::RegisteredFunction;


correction::FilterSettings ReportedSettings(const RegisteredFunction& function,
                                            const std::vector<NamedArgument>& named,
                                            const std::string& plugin_path) {
  // The parameter strings are compared exactly, so any difference refuses the replay; both strings
  // pass through Printable before they appear in the message.
  if (function.params != correction::kScriptSignature) {
    throw ToolError("--report and --plot replay Levelwise(" +
                    std::string(correction::kScriptSignature) + "), but " +
                    stream::Printable(plugin_path) + " registers Levelwise(" +
                    stream::Printable(function.params) + ")");
  }
  return BoundSettings(function, named);
}

std::string SettingsCaption(const correction::FilterSettings& settings) {
  const correction::FilterSettings& defaults = correction::kDefaultSettings;
  // measure_mode indexes kMeasureKeywords directly, so each mode's integer value must be a valid
  // index. The first five fields always appear; the later ones appear only when they differ from
  // kDefaultSettings.
  std::string caption =
      std::string("p=") + correction::kMeasureKeywords[static_cast<int>(settings.measure_mode)] +
      " min=" + std::to_string(settings.min) + " max=" + std::to_string(settings.max) +
      " dynamicity=" + std::to_string(settings.dynamicity) +
      " scene=" + std::to_string(settings.scene);
  // start and end are integers printed in full; the angles are doubles compared exactly and
  // shortened by ShortNumber, so an end_angle of 12.5 reads end_angle=12.5.
  if (settings.start != defaults.start) caption += " start=" + std::to_string(settings.start);
  if (settings.end != defaults.end) caption += " end=" + std::to_string(settings.end);
  if (settings.start_angle != defaults.start_angle) {
    caption += " start_angle=" + ShortNumber(settings.start_angle);
  }
  if (settings.end_angle != defaults.end_angle) {
    caption += " end_angle=" + ShortNumber(settings.end_angle);
  }
  return caption;
}

}  // namespace tonewright
