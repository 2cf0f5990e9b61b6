#ifndef LEVELWISE_CORRECTION_INT32_ARITHMETIC_H
#define LEVELWISE_CORRECTION_INT32_ARITHMETIC_H

#include <cstdint>
#include <limits>

namespace correction {

// Script values reach the correction unchecked, so integer sums and
// differences behave as 32-bit two's-complement arithmetic: they are formed in
// 64 bits and narrowed with wrap-around instead of overflowing.
inline constexpr int32_t WrapToInt32(int64_t value) {
  return static_cast<int32_t>(value);  // Narrowing is modulo 2^32 since C++20.
}

inline constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
  return WrapToInt32(int64_t{a} + int64_t{b});
}

inline constexpr int32_t WrappingSub(int32_t a, int32_t b) {
  return WrapToInt32(int64_t{a} - int64_t{b});
}

inline constexpr int32_t WrappingAbs(int32_t value) {
  return value < 0 ? WrapToInt32(-int64_t{value}) : value;
}

// Truncates toward zero. NaN, infinities and values outside the int32 range
// give INT32_MIN, the "integer indefinite" result of the x86 conversion
// instruction, so extreme settings map exactly as on that hardware.
inline constexpr int32_t TruncateToInt32(double value) {
  constexpr double kBelowRange = -2147483649.0;
  constexpr double kAboveRange = 2147483648.0;
  if (value > kBelowRange && value < kAboveRange) return static_cast<int32_t>(value);
  return std::numeric_limits<int32_t>::min();
}

}  // namespace correction

#endif
