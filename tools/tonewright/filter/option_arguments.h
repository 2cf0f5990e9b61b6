// Turns the filter options of the command line into the named arguments of a
// script call, driven by the function's registered signature: an option is
// known when the signature names it, and its text is read as the type the
// signature declares.
#ifndef LEVELWISE_TONEWRIGHT_FILTER_OPTION_ARGUMENTS_H
#define LEVELWISE_TONEWRIGHT_FILTER_OPTION_ARGUMENTS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/command_line.h"
#include "embedded_host/script_environment.h"

namespace tonewright {

// True when `option` names `parameter`: ASCII case does not matter, as for
// script names, and '-' stands for '_', so --start-angle is start_angle.
bool OptionNamesParameter(std::string_view option, std::string_view parameter);

// Throws UsageError for an unknown name, a missing value, a value of the
// wrong type or an argument given twice. Strings are kept alive by `env`.
std::vector<embedded_host::NamedArgument> BindFilterArguments(
    const embedded_host::RegisteredFunction& function, const std::vector<FilterOption>& options,
    embedded_host::ScriptEnvironment& env);

// The plug-in quietly reads an unknown `p` keyword as average; the tool
// points such a keyword out, since it is most likely a typing mistake. The
// warning to print, or nothing when `p` is absent or names a measure.
std::optional<std::string> MeasureKeywordWarning(
    const std::vector<embedded_host::NamedArgument>& named);

}  // namespace tonewright

#endif
