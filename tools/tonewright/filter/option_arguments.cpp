/*
 * Binds command-line filter options to the registered function's parameters. Each option is
 * matched by name with '-' folded to '_' and ASCII case ignored. It is rejected, with a
 * UsageError, if unknown (naming the nearest known option), valueless or repeated. Its text is
 * then parsed by the parameter's type letter: i, f, b or s. MeasureKeywordWarning afterwards
 * inspects the bound arguments for a `p` string that names no measure.
 */
#include "filter/option_arguments.h"

#include <algorithm>
#include <cfloat>
#include <limits>

#include "command/nearest_name.h"
#include "command/tool_options.h"
#include "command/word_list.h"
#include "correction/filter_settings.h"
#include "script_names/ascii_case.h"
#include "shared/tool_error.h"
#include "stream/text.h"

namespace tonewright {

using embedded_host::NamedArgument;
using embedded_host::Parameter;
using embedded_host::RegisteredFunction;
using embedded_host::ScriptEnvironment;
using script_names::EqualsIgnoringAsciiCase;

namespace {

std::string DashesAsUnderscores(std::string_view name) {
  std::string folded(name);
  std::replace(folded.begin(), folded.end(), '-', '_');
  return folded;
}

// Unnamed parameters are skipped, so an empty option name never matches one; the first matching
// parameter wins.
const Parameter* FindParameter(const RegisteredFunction& function, std::string_view option) {
  for (const Parameter& parameter : function.parameters) {
    if (!parameter.name.empty() && OptionNamesParameter(option, parameter.name)) return &parameter;
  }
  return nullptr;
}

// "unknown option --dynamicty; did you mean --dynamicity? (see --help)": the
// nearest of the tool's options and the registered parameters, if any is
// near enough.
[[noreturn]] void UnknownOption(const RegisteredFunction& function, const std::string& name) {
  // Candidates are the tool's own options plus every named parameter, so a misspelling of either
  // kind can get a suggestion.
  std::vector<std::string> known;
  for (const ToolOption& option : ToolOptions())
    known.emplace_back(option.name);
  for (const Parameter& parameter : function.parameters) {
    if (!parameter.name.empty()) known.push_back(parameter.name);
  }
  const auto nearest = NearestName(name, known);
  throw UsageError("unknown option --" + name +
                   (nearest ? "; did you mean --" + *nearest + "?" : std::string()) +
                   " (see --help)");
}

[[noreturn]] void WrongType(const Parameter& parameter, const std::string& text) {
  // The article follows the type name: "an int", otherwise "a float", "a bool" and so on.
  const char* article = parameter.type == 'i' ? "an" : "a";
  throw UsageError("--" + parameter.name + " takes " + article + " " +
                   embedded_host::TypeName(parameter.type) + ", not \"" + text + "\"");
}

AVSValue ReadInt(const Parameter& parameter, const std::string& text) {
  const auto value = stream::ParseInteger(text);
  // The parsed value is wider than int; text such as 3000000000 is reported as the wrong type
  // rather than wrapped.
  if (!value || *value < std::numeric_limits<int>::min() ||
      *value > std::numeric_limits<int>::max()) {
    WrongType(parameter, text);
  }
  return AVSValue(static_cast<int>(*value));
}

// A whole number stays an int, as a script literal would; the host accepts
// an int wherever a float is declared.
AVSValue ReadFloat(const Parameter& parameter, const std::string& text) {
  // "2" becomes int 2, while "2.5" and "5000000000" fall through to the double parse below.
  const auto whole = stream::ParseInteger(text);
  if (whole && *whole >= std::numeric_limits<int>::min() &&
      *whole <= std::numeric_limits<int>::max()) {
    return AVSValue(static_cast<int>(*whole));
  }
  const auto value = stream::ParseFiniteDouble(text);
  // A finite value beyond float range, such as 1e39, is refused; 1e38 passes.
  if (!value || *value > FLT_MAX || *value < -FLT_MAX) WrongType(parameter, text);
  return AVSValue(*value);
}

AVSValue ReadBool(const Parameter& parameter, const std::string& text) {
  if (EqualsIgnoringAsciiCase(text, "true")) return AVSValue(true);
  if (EqualsIgnoringAsciiCase(text, "false")) return AVSValue(false);
  // WrongType never returns, so the function needs no value after it.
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
      // SaveString copies the text into the environment's storage, so the value no longer depends
      // on the option list's string.
      return AVSValue(env.SaveString(text.c_str(), static_cast<int>(text.size())));
  }
  // Reached for any type letter other than the four above.
  throw UsageError("--" + parameter.name + " takes a " + embedded_host::TypeName(parameter.type) +
                   ", which the command line cannot give");
}

}  // namespace

bool OptionNamesParameter(std::string_view option, std::string_view parameter) {
  // Both sides are folded, so --Start-Angle, --start_angle and --start-angle all name start_angle.
  return EqualsIgnoringAsciiCase(DashesAsUnderscores(option), DashesAsUnderscores(parameter));
}

std::vector<NamedArgument> BindFilterArguments(const RegisteredFunction& function,
                                               const std::vector<FilterOption>& options,
                                               ScriptEnvironment& env) {
  std::vector<NamedArgument> named;
  for (const FilterOption& option : options) {
    const Parameter* parameter = FindParameter(function, option.name);
    if (!parameter) UnknownOption(function, option.name);
    // Checked after the name, so an unknown option is reported even when it has no value.
    if (!option.text) throw UsageError("--" + option.name + " needs a value");
    for (const NamedArgument& earlier : named) {
      // Compares registered names, so --start-angle and --start_angle given together count as
      // twice.
      if (earlier.name == parameter->name) {
        throw UsageError("--" + parameter->name + " is given twice");
      }
    }
    // Stores the registered spelling rather than the typed one, so later lookups such as the `p`
    // check below see one name.
    named.push_back({parameter->name, ReadValue(*parameter, *option.text, env)});
  }
  return named;
}

std::optional<std::string> MeasureKeywordWarning(const std::vector<NamedArgument>& named) {
  for (const NamedArgument& argument : named) {
    // BindFilterArguments lets `p` appear at most once, so the first string `p` found decides the
    // result.
    if (argument.name != "p" || !argument.value.IsString()) continue;
    const std::string keyword = argument.value.AsString("");
    if (correction::MeasureKeyword(keyword)) return std::nullopt;
    // The parsed mode indexes kMeasureKeywords to name the measure the filter will actually use.
    const auto taken = static_cast<size_t>(correction::ParseMeasureMode(keyword.c_str()));
    return "warning: --p \"" + keyword + "\" is none of " +
           JoinWords(correction::kMeasureKeywords, ", ") + "; the filter takes it as " +
           correction::kMeasureKeywords[taken];
  }
  return std::nullopt;
}

}  // namespace tonewright
