// Script names and keywords compare without regard to ASCII case: the
// filter reads its `p` keyword by this rule, and the embedded host finds
// functions and binds named arguments by it. One header for both, so that
// the host needs nothing of the correction library.
#ifndef LEVELWISE_SCRIPT_NAMES_ASCII_CASE_H
#define LEVELWISE_SCRIPT_NAMES_ASCII_CASE_H

#include <cstddef>
#include <string_view>

namespace script_names {

// A-Z equal a-z, every other byte compares as itself, nothing is trimmed.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace script_names

#endif
