// The plug-in quietly reads an unknown `p` keyword as average; the tool points
// such a keyword out, since it is most likely a typing mistake.
#ifndef LEVELWISE_TONEWRIGHT_MEASURE_KEYWORD_H
#define LEVELWISE_TONEWRIGHT_MEASURE_KEYWORD_H

#include <optional>
#include <string>
#include <vector>

#include "embedded_host/script_environment.h"

// The warning to print, or nothing when `p` is absent or one of max, average
// or median in any ASCII case.
std::optional<std::string> MeasureKeywordWarning(
    const std::vector<embedded_host::NamedArgument>& named);

#endif
