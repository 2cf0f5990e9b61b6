// Keywords written out as a list, the same way wherever a message, the help,
// the manual page or the completion names them.
#ifndef LEVELWISE_TONEWRIGHT_COMMAND_WORD_LIST_H
#define LEVELWISE_TONEWRIGHT_COMMAND_WORD_LIST_H

#include <span>
#include <string>
#include <string_view>

namespace tonewright {

// "max, average or median" from ", " and " or ".
inline std::string JoinWords(std::span<const char* const> words, std::string_view between,
                             std::string_view before_last) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? before_last : between;
    text += words[i];
  }
  return text;
}

inline std::string JoinWords(std::span<const char* const> words, std::string_view between) {
  return JoinWords(words, between, between);
}

}  // namespace tonewright

#endif
