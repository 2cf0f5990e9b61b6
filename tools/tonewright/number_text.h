// Whole-text number parsing for command-line values: no leading blanks, no
// trailing characters, no silent wrap-around.
#ifndef LEVELWISE_TONEWRIGHT_NUMBER_TEXT_H
#define LEVELWISE_TONEWRIGHT_NUMBER_TEXT_H

#include <cstdint>
#include <optional>
#include <string_view>

std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseFiniteDouble(std::string_view text);

#endif
