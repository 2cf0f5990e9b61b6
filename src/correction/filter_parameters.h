// The filter's parameters, one row each, in the order a call's arguments
// follow the clip. Whatever else names a parameter is derived from this
// table: the settings' defaults and the positions their reading asks for
// (filter_settings.h), the signatures the two hosts are given, and what the
// tool's help, manual page and completion say of each parameter.
#ifndef LEVELWISE_CORRECTION_FILTER_PARAMETERS_H
#define LEVELWISE_CORRECTION_FILTER_PARAMETERS_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "correction/measure_mode.h"

namespace correction {

struct FilterParameter {
  const char* name;
  char script_type;       // its letter in the AviSynth+ signature
  const char* core_type;  // its type in the VapourSynth argument string
  // A string's keyword, an int's or a float's value.
  std::variant<const char*, int32_t, float> default_value;
  const char* meaning;                         // what the value sets, in a line
  std::span<const char* const> keywords = {};  // the words a string value is one of
  // The manual page's paragraph, in roff; @DEFAULT@ stands for the default.
  const char* manual;
};

// The angle defaults are single-precision values: the host hands them to the
// filter widened to double, so an absent angle reads as 0.14000000059604645.
inline constexpr FilterParameter kFilterParameters[] = {
    {.name = "p",
     .script_type = 's',
     .core_type = "data",
     .default_value = kMeasureKeywords[0],
     .meaning = "how a frame's level is measured",
     .keywords = kMeasureKeywords,
     .manual = "How a frame's level is measured: its brightest level, its mean or its median.\n"
               "Default @DEFAULT@."},
    {.name = "min",
     .script_type = 'i',
     .core_type = "int",
     .default_value = 0,
     .meaning = "lowest output level",
     .manual = "Lowest output level. Default @DEFAULT@."},
    {.name = "max",
     .script_type = 'i',
     .core_type = "int",
     .default_value = 255,
     .meaning = "highest output level",
     .manual = "Highest output level. Default @DEFAULT@."},
    {.name = "dynamicity",
     .script_type = 'i',
     .core_type = "int",
     .default_value = 5,
     .meaning = "weight of the current frame in temporal smoothing, percent",
     .manual = "Weight, in percent, of the current frame when the black point and gain are\n"
               "smoothed within a scene. Default @DEFAULT@; 25 follows a fade within about a "
               "second."},
    {.name = "scene",
     .script_type = 'i',
     .core_type = "int",
     .default_value = 20,
     .meaning = "scene-change threshold, percent",
     .manual = "Scene-change threshold, in percent. Default @DEFAULT@; 0 turns smoothing off."},
    {.name = "start",
     .script_type = 'i',
     .core_type = "int",
     .default_value = 0,
     .meaning = "input level where the target curve's knee starts",
     .manual = "Input level where the target curve's knee begins. Default @DEFAULT@."},
    {.name = "end",
     .script_type = 'i',
     .core_type = "int",
     .default_value = 153,
     .meaning = "input level where the knee ends",
     .manual = "Input level where the target curve reaches max. Default @DEFAULT@."},
    {.name = "start_angle",
     .script_type = 'f',
     .core_type = "float",
     .default_value = 0.14f,
     .meaning = "knee slope at start, relative to the straight line",
     .manual = "Slope of the knee at start, relative to the straight line. Default @DEFAULT@."},
    {.name = "end_angle",
     .script_type = 'f',
     .core_type = "float",
     .default_value = 0.02f,
     .meaning = "knee slope at end, relative to the straight line",
     .manual = "Slope of the knee at end, on the same scale. Default @DEFAULT@."},
};

// Where a parameter's argument stands in a call: the clip is 0, the
// parameters follow in the table's order. A name of no parameter does not
// compile.
consteval int ParameterPosition(std::string_view name) {
  for (size_t i = 0; i < std::size(kFilterParameters); ++i) {
    if (name == kFilterParameters[i].name) return static_cast<int>(i) + 1;
  }
  throw std::invalid_argument("no filter parameter of that name");
}

// The parameter whose argument stands at `position`, from 1.
constexpr const FilterParameter& ParameterAt(int position) {
  return kFilterParameters[static_cast<size_t>(position - 1)];
}

// A parameter's default, of the type its value has; another type does not
// compile.
template <class Value>
consteval Value DefaultOf(std::string_view name) {
  return std::get<Value>(ParameterAt(ParameterPosition(name)).default_value);
}

}  // namespace correction

#endif
