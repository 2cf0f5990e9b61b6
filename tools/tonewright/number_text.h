// Numbers as text: whole-text parsing for command-line values (no leading
// blanks, no trailing characters, no silent wrap-around), and counts for
// messages.
#ifndef LEVELWISE_TONEWRIGHT_NUMBER_TEXT_H
#define LEVELWISE_TONEWRIGHT_NUMBER_TEXT_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseFiniteDouble(std::string_view text);
// "1 frame", "2 frames": `unit` is the singular.
std::string Counted(int64_t count, const std::string& unit);

#endif
