// Reading a fuzzer's bytes as a sequence of choices. Every read succeeds:
// once the bytes run out, each read yields zeros, so any input, however
// short, describes one complete case.
#ifndef LEVELWISE_FUZZ_FUZZ_INPUT_H
#define LEVELWISE_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  uint32_t U32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value = value << 8 | Byte();
    return value;
  }

  uint64_t U64() { return uint64_t{U32()} << 32 | U32(); }

  bool Bool() { return (Byte() & 1) != 0; }

  // A value from low to high inclusive (high - low below 2^32).
  int64_t In(int64_t low, int64_t high) {
    const uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int64_t>(U32() % span);
  }

  double RawDouble() {
    const uint64_t bits = U64();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // Up to `limit` bytes, its length read first; any byte values.
  std::string Bytes(size_t limit) {
    const size_t length = static_cast<size_t>(In(0, static_cast<int64_t>(limit)));
    std::string text;
    for (size_t i = 0; i < length; ++i)
      text += static_cast<char>(Byte());
    return text;
  }

  // Whatever is left, to the end.
  std::string Rest() {
    std::string rest(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
    at_ = size_;
    return rest;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace fuzz

#endif
