#include "filter/colour_range.h"

#include "correction/filter_settings.h"

namespace tonewright {

using correction::EqualsIgnoringAsciiCase;
using embedded_host::NamedArgument;
using embedded_host::Parameter;
using embedded_host::RegisteredFunction;

namespace {

constexpr std::string_view kRangeTag = "XCOLORRANGE=";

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

bool IsLimitedRange(const stream::Y4mHeader& header) {
  for (const std::string& tag : header.tags) {
    if (tag.size() > kRangeTag.size() && tag.compare(0, kRangeTag.size(), kRangeTag) == 0 &&
        EqualsIgnoringAsciiCase(std::string_view(tag).substr(kRangeTag.size()), "LIMITED")) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> AddLimitedRangeLevels(const std::optional<stream::Y4mHeader>& header,
                                                 const RegisteredFunction& function,
                                                 std::vector<NamedArgument>& named) {
  if (!header || !IsLimitedRange(*header)) return std::nullopt;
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
  return "limited-range input (XCOLORRANGE=LIMITED): taking " + taken + "; give " + options +
         " to choose otherwise";
}

}  // namespace tonewright
