#include "filter/colour_range.h"

#include <string_view>

#include "script_names/ascii_case.h"

namespace tonewright {

using embedded_host::NamedArgument;
using embedded_host::Parameter;
using embedded_host::RegisteredFunction;
using script_names::EqualsIgnoringAsciiCase;

namespace {

struct RangeLevel {
  const char* parameter;
  int level;
};

// Video black and white of an 8-bit limited-range picture.
constexpr RangeLevel kLimitedLevels[] = {{"min", 16}, {"max", 235}};

const Parameter* IntParameter(const RegisteredFunction& function, std::string_view name) {
  for (const Parameter& parameter : function.parameters) {
    if (parameter.type == 'i' && EqualsIgnoringAsciiCase(parameter.name, name)) return &parameter;
  }
  return nullptr;
}

bool Given(const std::vector<NamedArgument>& named, std::string_view name) {
  for (const NamedArgument& argument : named) {
    if (EqualsIgnoringAsciiCase(argument.name, name)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> AddLimitedRangeLevels(bool limited_range, const std::string& tag,
                                                 const RegisteredFunction& function,
                                                 std::vector<NamedArgument>& named) {
  if (!limited_range) return std::nullopt;
  std::string taken;
  std::string options;
  for (const RangeLevel& level : kLimitedLevels) {
    const Parameter* parameter = IntParameter(function, level.parameter);
    if (!parameter || Given(named, parameter->name)) continue;
    named.push_back({parameter->name, AVSValue(level.level)});
    const std::string joint = taken.empty() ? "" : " and ";
    taken += joint + "--" + parameter->name + " " + std::to_string(level.level);
    options += joint + "--" + parameter->name;
  }
  if (taken.empty()) return std::nullopt;
  return "limited-range input (" + tag + "): taking " + taken + "; give " + options +
         " to choose otherwise";
}

}  // namespace tonewright
