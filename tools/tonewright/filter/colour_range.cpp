/*
 * Adds the limited-range levels to the plug-in's named arguments. For each entry of
 * correction::kLimitedRangeLevels, it looks up an int parameter the function registers under that
 * name, skips it if the command line already gave one, and otherwise appends the level. Only the
 * names actually added go into the note built by correction::LimitedRangeNote.
 */
#include "filter/colour_range.h"

#include <string_view>

#include "correction/limited_range.h"
#include "script_names/ascii_case.h"

namespace tonewright {

using embedded_host::NamedArgument;
using embedded_host::Parameter;
using embedded_host::RegisteredFunction;
using script_names::EqualsIgnoringAsciiCase;

namespace {

// Matches by ASCII case, as script names do, and only among int parameters, so a same-named
// parameter of another type gets no level.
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
  // Named as the plug-in registers them.
  std::vector<correction::RangeLevel> taken;
  for (const correction::RangeLevel& level : correction::kLimitedRangeLevels) {
    const Parameter* parameter = IntParameter(function, level.parameter);
    if (!parameter || Given(named, parameter->name)) continue;
    named.push_back({parameter->name, AVSValue(level.level)});
    // The stored name points into the registered parameter's string, so `taken` is only good while
    // `function` lives, which covers the note built below.
    taken.push_back({parameter->name.c_str(), level.level});
  }
  if (taken.empty()) return std::nullopt;
  return correction::LimitedRangeNote("limited-range input (" + tag + ")", taken, taken, "--");
}

}  // namespace tonewright
