#include "command/parameter_notes.h"

#include <cstdio>

#include "command/word_list.h"
#include "correction/filter_settings.h"
#include "script_names/ascii_case.h"

namespace tonewright {

namespace {

// An angle as a script would write it: six significant digits, so 0.14f
// reads "0.14" rather than the 0.14000000059604645 it widens to.
std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}

}  // namespace

std::vector<ParameterNote> ParameterNotes() {
  const correction::FilterSettings& defaults = correction::kDefaultSettings;
  const std::span<const char* const> measures = correction::kMeasureKeywords;
  const std::string measure = measures[static_cast<size_t>(defaults.measure_mode)];
  const std::string min = std::to_string(defaults.min);
  const std::string max = std::to_string(defaults.max);
  const std::string dynamicity = std::to_string(defaults.dynamicity);
  const std::string scene = std::to_string(defaults.scene);
  const std::string start = std::to_string(defaults.start);
  const std::string end = std::to_string(defaults.end);
  const std::string start_angle = FloatText(correction::kDefaultStartAngle);
  const std::string end_angle = FloatText(correction::kDefaultEndAngle);
  return {
      {.name = "p",
       .default_text = measure,
       .meaning = "how a frame's level is measured: " + JoinWords(measures, ", ", " or "),
       .keywords = measures,
       .manual = "How a frame's level is measured: its brightest level, its mean or its median.\n"
                 "Default " +
                 measure + "."},
      {.name = "min",
       .default_text = min,
       .meaning = "lowest output level; 16 for a stream marked XCOLORRANGE=LIMITED",
       .manual = "Lowest output level. Default " + min + ", or 16 for a limited-range stream."},
      {.name = "max",
       .default_text = max,
       .meaning = "highest output level; 235 for a stream marked XCOLORRANGE=LIMITED",
       .manual = "Highest output level. Default " + max + ", or 235 for a limited-range stream."},
      {.name = "dynamicity",
       .default_text = dynamicity,
       .meaning = "weight of the current frame in temporal smoothing, percent",
       .manual = "Weight, in percent, of the current frame when the black point and gain are\n"
                 "smoothed within a scene. Default " +
                 dynamicity + "; 25 follows a fade within about a second."},
      {.name = "scene",
       .default_text = scene,
       .meaning = "scene-change threshold, percent",
       .manual =
           "Scene-change threshold, in percent. Default " + scene + "; 0 turns smoothing off."},
      {.name = "start",
       .default_text = start,
       .meaning = "input level where the target curve's knee starts",
       .manual = "Input level where the target curve's knee begins. Default " + start + "."},
      {.name = "end",
       .default_text = end,
       .meaning = "input level where the knee ends",
       .manual = "Input level where the target curve reaches max. Default " + end + "."},
      {.name = "start_angle",
       .default_text = start_angle,
       .meaning = "knee slope at start, relative to the straight line",
       .manual = "Slope of the knee at start, relative to the straight line. Default " +
                 start_angle + "."},
      {.name = "end_angle",
       .default_text = end_angle,
       .meaning = "knee slope at end, relative to the straight line",
       .manual = "Slope of the knee at end, on the same scale. Default " + end_angle + "."},
  };
}

const ParameterNote* FindNote(const std::vector<ParameterNote>& notes, std::string_view name) {
  for (const ParameterNote& note : notes) {
    if (script_names::EqualsIgnoringAsciiCase(note.name, name)) return &note;
  }
  return nullptr;
}

}  // namespace tonewright
