// Text put together at compile time and kept as a constant, NUL-terminated
// array of the program: a host holds on to the pointer it is given for as
// long as the library stays loaded.
#ifndef LEVELWISE_CORRECTION_CONSTANT_TEXT_H
#define LEVELWISE_CORRECTION_CONSTANT_TEXT_H

#include <cstddef>
#include <string_view>

namespace correction {

// Appends pieces to a buffer, or only counts them when there is none: a
// text is written once to learn its size, then again into an array that
// size.
class TextWriter {
 public:
  constexpr TextWriter() = default;
  constexpr explicit TextWriter(char* out) : out_(out) {}

  constexpr TextWriter& operator<<(char c) {
    if (out_) out_[size_] = c;
    ++size_;
    return *this;
  }
  constexpr TextWriter& operator<<(std::string_view piece) {
    for (const char c : piece)
      *this << c;
    return *this;
  }
  constexpr size_t size() const { return size_; }

 private:
  char* out_ = nullptr;
  size_t size_ = 0;
};

template <size_t Size>
struct FixedText {
  char text[Size + 1] = {};
};

template <void (*Write)(TextWriter&)>
consteval auto WrittenText() {
  constexpr size_t size = [] {
    TextWriter counter;
    Write(counter);
    return counter.size();
  }();
  FixedText<size> fixed;
  TextWriter writer(fixed.text);
  Write(writer);
  return fixed;
}

// What `Write` writes, as one constant of the program.
template <void (*Write)(TextWriter&)>
inline constexpr auto kConstantText = WrittenText<Write>();

}  // namespace correction

#endif
