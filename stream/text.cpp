/*
 * Numbers are parsed with std::from_chars, which takes no locale, no blanks and no '+'. A value
 * must fill the whole text, or the result is nullopt; so is one that overflows, and for doubles so
 * is infinity or NaN.
 */
#include "stream/text.h"

#include <charconv>
#include <cmath>

namespace stream {

std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> ParseFiniteDouble(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string Counted(int64_t count, const std::string& unit) {
  return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    // Whether char is signed or not, bytes from 0x80 up fall outside ' ' to '~' and become '?', as
    // DEL does.
    if (c < ' ' || c > '~') c = '?';
  }
  return shown;
}

}  // namespace stream
