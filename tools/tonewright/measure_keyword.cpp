/*
 * Finds the first argument named p that holds a string. It returns a warning unless that text is
 * max, average or median in any ASCII case; later p arguments are not looked at.
 */
#include "measure_keyword.h"

#include "ascii_text.h"

std::optional<std::string> MeasureKeywordWarning(
    const std::vector<embedded_host::NamedArgument>& named) {
  for (const embedded_host::NamedArgument& argument : named) {
    if (argument.name != "p" || !argument.value.IsString()) continue;
    const std::string keyword = argument.value.AsString("");
    for (const char* known : {"max", "average", "median"}) {
      if (EqualIgnoringAsciiCase(keyword, known)) return std::nullopt;
    }
    return "warning: --p \"" + keyword +
           "\" is none of max, average, median; the filter takes it as average";
  }
  return std::nullopt;
}
