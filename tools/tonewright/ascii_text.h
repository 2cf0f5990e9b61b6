// ASCII helpers: case folding for names and keywords, which the host compares
// without regard to case, and a safe form of input text for messages.
#ifndef LEVELWISE_TONEWRIGHT_ASCII_TEXT_H
#define LEVELWISE_TONEWRIGHT_ASCII_TEXT_H

#include <string>
#include <string_view>

inline char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Input text as it may appear in a message on a terminal: every byte that is
// not printable ASCII becomes '?', so a stray control byte cannot act on it.
inline std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (c < ' ' || c > '~') c = '?';
  }
  return shown;
}

#endif
