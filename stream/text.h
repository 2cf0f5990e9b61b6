// Text helpers for streams and command lines: whole-text number parsing (no
// leading blanks, no trailing characters, no silent wrap-around), counts for
// messages, and input text made safe to show.
#ifndef LEVELWISE_STREAM_TEXT_H
#define LEVELWISE_STREAM_TEXT_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stream {

std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseFiniteDouble(std::string_view text);

// "1 frame", "2 frames": `unit` is the singular.
std::string Counted(int64_t count, const std::string& unit);

// Input text as it may appear in a message on a terminal: every byte that is
// not printable ASCII becomes '?', so a stray control byte cannot act on it.
std::string Printable(std::string_view text);

}  // namespace stream

#endif
