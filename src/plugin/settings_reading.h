// The reading of Levelwise's script arguments, written once for every plug-in
// interface. `Arguments` is the interface's view of the argument array:
// String(i, def), Int(i, def) and Float(i, def) read argument i, or give the
// default when the script left it out. Position 0 is the clip.
#ifndef LEVELWISE_PLUGIN_SETTINGS_READING_H
#define LEVELWISE_PLUGIN_SETTINGS_READING_H

#include "correction/filter_settings.h"

namespace plugin {

// Each argument is read once, in argument order, with its typed read and
// default: a host sees exactly these reads. No value is range-checked.
template <class Arguments>
correction::FilterSettings ReadSettings(const Arguments& args) {
  const correction::FilterSettings& defaults = correction::kDefaultSettings;
  correction::FilterSettings settings;
  settings.measure_mode =
      correction::ParseMeasureMode(args.String(1, correction::kMeasureKeywords[0]));
  settings.min = args.Int(2, defaults.min);
  settings.max = args.Int(3, defaults.max);
  settings.dynamicity = args.Int(4, defaults.dynamicity);
  settings.scene = args.Int(5, defaults.scene);
  settings.start = args.Int(6, defaults.start);
  settings.end = args.Int(7, defaults.end);
  // The defaults are single-precision values, widened when read.
  settings.start_angle = args.Float(8, correction::kDefaultStartAngle);
  settings.end_angle = args.Float(9, correction::kDefaultEndAngle);
  return settings;
}

}  // namespace plugin

#endif
