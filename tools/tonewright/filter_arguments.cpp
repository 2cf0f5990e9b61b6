/*
 * Turns the filter options from the command line into named arguments for the plug-in's registered
 * function. Each option is matched to a parameter by name, ignoring ASCII case and treating '-' as
 * '_'. Its text is then read according to the parameter's type letter, and repeats are refused.
 * Every failure is a UsageError naming the option, so the command line is blamed before the
 * plug-in ever sees the value.
 */
#include "filter_arguments.h"

#include <cfloat>
#include <limits>

#include "ascii_text.h"
#include "number_text.h"
#include "tool_error.h"

using embedded_host::NamedArgument;
using embedded_host::Parameter;
using embedded_host::RegisteredFunction;
using embedded_host::ScriptEnvironment;

namespace {

// Folding both sides lets --start-angle, --START_ANGLE and --start_angle all match a parameter
// registered as start_angle.
char Fold(char c) {
  return c == '-' ? '_' : LowerAscii(c);
}

const Parameter* FindParameter(const RegisteredFunction& function, std::string_view option) {
  for (const Parameter& parameter : function.parameters) {
    // A parameter without a name can never be named by an option, so it is passed over.
    if (!parameter.name.empty() && OptionNamesParameter(option, parameter.name)) return &parameter;
  }
  return nullptr;
}

[[noreturn]] void WrongType(const Parameter& parameter, const std::string& text) {
  const char* article = parameter.type == 'i' ? "an" : "a";
  throw UsageError("--" + parameter.name + " takes " + article + " " +
                   embedded_host::TypeName(parameter.type) + ", not \"" + text + "\"");
}

AVSValue ReadInt(const Parameter& parameter, const std::string& text) {
  const auto value = ParseInteger(text);
  // A value beyond int range, such as 3000000000, is reported as the wrong type rather than
  // wrapped.
  if (!value || *value < std::numeric_limits<int>::min() ||
      *value > std::numeric_limits<int>::max()) {
    WrongType(parameter, text);
  }
  return AVSValue(static_cast<int>(*value));
}

// A whole number stays an int, as a script literal would; the host accepts
// an int wherever a float is declared.
AVSValue ReadFloat(const Parameter& parameter, const std::string& text) {
  // So --scene 30 binds as the int 30, while --scene 30.5 falls through and binds as a double.
  const auto whole = ParseInteger(text);
  if (whole && *whole >= std::numeric_limits<int>::min() &&
      *whole <= std::numeric_limits<int>::max()) {
    return AVSValue(static_cast<int>(*whole));
  }
  const auto value = ParseFiniteDouble(text);
  // The value must fit a float, so 1e39 is refused here rather than turning into infinity later.
  if (!value || *value > FLT_MAX || *value < -FLT_MAX) WrongType(parameter, text);
  return AVSValue(*value);
}

AVSValue ReadBool(const Parameter& parameter, const std::string& text) {
  // Only the words true and false, in any case, are read: "1" and "yes" are refused.
  if (EqualIgnoringAsciiCase(text, "true")) return AVSValue(true);
  if (EqualIgnoringAsciiCase(text, "false")) return AVSValue(false);
  WrongType(parameter, text);
}

AVSValue ReadValue(const Parameter& parameter, const std::string& text, ScriptEnvironment& env) {
  switch (parameter.type) {
    case 'i':
      return ReadInt(parameter, text);
    case 'f':
      return ReadFloat(parameter, text);
    case 'b':
      return ReadBool(parameter, text);
    case 's':
      // The text is handed over through the environment's SaveString rather than as text.c_str(),
      // whose storage ends with `text`.
      return AVSValue(env.SaveString(text.c_str(), static_cast<int>(text.size())));
  }
  // Any type letter not handled above ends up here, since no command-line text can stand for it.
  throw UsageError("--" + parameter.name + " takes a " + embedded_host::TypeName(parameter.type) +
                   ", which the command line cannot give");
}

}  // namespace

bool OptionNamesParameter(std::string_view option, std::string_view parameter) {
  if (option.size() != parameter.size()) return false;
  for (size_t i = 0; i < option.size(); ++i) {
    if (Fold(option[i]) != Fold(parameter[i])) return false;
  }
  return true;
}

std::vector<NamedArgument> BindFilterArguments(const RegisteredFunction& function,
                                               const std::vector<FilterOption>& options,
                                               ScriptEnvironment& env) {
  std::vector<NamedArgument> named;
  for (const FilterOption& option : options) {
    const Parameter* parameter = FindParameter(function, option.name);
    if (!parameter) throw UsageError("unknown option --" + option.name + " (see --help)");
    // The name is checked before the value, so an unknown option without a value is reported as
    // unknown.
    if (!option.text) throw UsageError("--" + option.name + " needs a value");
    for (const NamedArgument& earlier : named) {
      // The registered spelling is compared, so --min and --MIN on one command line count as the
      // same option given twice.
      if (earlier.name == parameter->name) {
        throw UsageError("--" + parameter->name + " is given twice");
      }
    }
    named.push_back({parameter->name, ReadValue(*parameter, *option.text, env)});
  }
  return named;
}
