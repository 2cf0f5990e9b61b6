// The settings the plug-in was given, rebuilt from the arguments the tool
// bound through its registered signature, so the report can replay the
// plug-in's correction. Only a plug-in that registers Levelwise with the
// signature the correction code reads can be replayed.
#ifndef LEVELWISE_TONEWRIGHT_REPORT_REPORT_SETTINGS_H
#define LEVELWISE_TONEWRIGHT_REPORT_REPORT_SETTINGS_H

#include <string>
#include <vector>

#include "correction/filter_settings.h"
#include "embedded_host/script_environment.h"

namespace tonewright {

// Throws ToolError naming the plug-in at `plugin_path` when its Levelwise
// has another signature.
correction::FilterSettings ReportedSettings(const embedded_host::RegisteredFunction& function,
                                            const std::vector<embedded_host::NamedArgument>& named,
                                            const std::string& plugin_path);

// "p=max min=0 max=255 dynamicity=5 scene=20", then whatever else differs
// from the defaults: a caption for the plot.
std::string SettingsCaption(const correction::FilterSettings& settings);

}  // namespace tonewright

#endif
