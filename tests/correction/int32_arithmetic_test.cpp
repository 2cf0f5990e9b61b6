/*
 * Checks the wrapping 32-bit helpers. WrapToInt32 keeps the low 32 bits of a 64-bit value,
 * WrappingAdd and WrappingSub wrap at the int32 limits, and WrappingAbs leaves the most negative
 * value as itself. TruncateToInt32 truncates toward zero inside the range and gives kMin for
 * anything outside it, infinities and NaN included. Each test walks a table and streams the
 * failing input.
 */
#include "correction/int32_arithmetic.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

using namespace correction;

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(WrapToInt32, KeepsTheLow32BitsAsTwosComplement) {
  struct Case {
    int64_t value;
    int32_t wrapped;
  };
  // For example, kMax + 1 is 2^31, whose low 32 bits read as kMin, and the int64 minimum has all
  // low 32 bits zero, so it wraps to 0.
  const Case cases[] = {
      {0, 0},
      {-1, -1},
      {kMax, kMax},
      {kMin, kMin},
      {int64_t{kMax} + 1, kMin},
      {int64_t{kMin} - 1, kMax},
      {int64_t{1} << 32, 0},
      {(int64_t{1} << 32) + 5, 5},
      {-(int64_t{1} << 32) - 5, -5},
      {std::numeric_limits<int64_t>::min(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrapToInt32(c.value), c.wrapped) << c.value;
}

TEST(WrappingArithmetic, WrapsAtTheInt32Limits) {
  struct Case {
    int32_t a;
    int32_t b;
    int32_t sum;
    int32_t difference;
  };
  // kMax + kMax is 2^32 - 2, which wraps to -2, and kMin - 1 wraps round to kMax.
  const Case cases[] = {
      {7, 5, 12, 2},      {kMax, 1, kMin, kMax - 1}, {kMin, 1, kMin + 1, kMax},
      {kMin, kMin, 0, 0}, {kMax, kMax, -2, 0},       {255, kMin, kMin + 255, kMin + 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrappingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(WrappingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
}

TEST(WrappingAbs, MostNegativeValueStaysItself) {
  EXPECT_EQ(WrappingAbs(-5), 5);
  EXPECT_EQ(WrappingAbs(5), 5);
  EXPECT_EQ(WrappingAbs(kMax), kMax);
  EXPECT_EQ(WrappingAbs(kMin + 1), kMax);
  // Negating kMin gives 2^31, which does not fit, so it wraps back to kMin.
  EXPECT_EQ(WrappingAbs(kMin), kMin);
}

TEST(TruncateToInt32, TruncatesTowardZeroInsideTheRange) {
  struct Case {
    double value;
    int32_t truncated;
  };
  // -2147483648.5 truncates toward zero to kMin, so it still counts as inside the range, as do the
  // nextafter values just inside either limit.
  const Case cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {0.5, 0},
      {-0.5, 0},
      {0.9999999999999999, 0},
      {-1.5, -1},
      {254.936, 254},
      {-18.7, -18},
      {2147483647.0, kMax},
      {2147483647.9, kMax},
      {-2147483648.0, kMin},
      {-2147483648.5, kMin},
      {std::nextafter(-2147483649.0, 0.0), kMin},
      {std::nextafter(2147483648.0, 0.0), kMax},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TruncateToInt32(c.value), c.truncated) << c.value;
}

TEST(TruncateToInt32, GivesTheMostNegativeValueOutsideTheRange) {
  const double kInf = std::numeric_limits<double>::infinity();
  // 2147483648.0 is the first value whose truncation passes kMax.
  const double cases[] = {
      2147483648.0,
      -2147483649.0,
      4294967296.0,
      1e300,
      -1e300,
      kInf,
      -kInf,
      std::numeric_limits<double>::quiet_NaN(),
      -std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::max(),
  };
  for (double value : cases)
    EXPECT_EQ(TruncateToInt32(value), kMin) << value;
}

}  // namespace
