/*
 * Turns Levelwise's script arguments into filter settings, applying defaults for omitted ones and
 * matching the measure keyword without regard to case.
 */
#include "plugin/read_settings.h"

namespace {

char LowerAscii(char c) {
  // Only A to Z are folded; every other byte compares as it is.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(const char* text, const char* keyword) {
  for (; *text && *keyword; ++text, ++keyword) {
    if (LowerAscii(*text) != LowerAscii(*keyword)) return false;
  }
  // True only if both strings ended together, so a prefix such as "med" against "median" fails.
  return *text == *keyword;
}

}  // namespace

MeasureMode ParseMeasureMode(const char* keyword) {
  MeasureMode mode = MeasureMode::Average;
  // A null keyword gives Average too.
  if (!keyword) return mode;
  if (EqualsIgnoringAsciiCase(keyword, "max")) mode = MeasureMode::Max;
  if (EqualsIgnoringAsciiCase(keyword, "average")) mode = MeasureMode::Average;
  if (EqualsIgnoringAsciiCase(keyword, "median")) mode = MeasureMode::Median;
  return mode;
}

FilterSettings ReadFilterSettings(const AVSValue& args) {
  FilterSettings settings;
  // An omitted mode reads as "max", so the default measure is Max, not Average.
  settings.measure_mode = ParseMeasureMode(args[1].AsString("max"));
  settings.min = args[2].AsInt(0);
  settings.max = args[3].AsInt(255);
  settings.dynamicity = args[4].AsInt(5);
  settings.scene = args[5].AsInt(20);
  settings.start = args[6].AsInt(0);
  settings.end = args[7].AsInt(153);
  // The defaults are single-precision values; the host widens them to double.
  settings.start_angle = args[8].AsFloat(0.14f);
  settings.end_angle = args[9].AsFloat(0.02f);
  return settings;
}
