#include "correction/level_counting.h"

#include <cstdint>
#include <limits>
#include <numeric>

#include <gtest/gtest.h>

#include "plane_buffer.h"

namespace {

constexpr uint8_t kPadding = 0x77;
constexpr uint8_t kAlpha = 0x99;

int32_t Total(const LevelCounts& counts) {
  return std::accumulate(counts.begin(), counts.end(), 0);
}

// Two rows of two BGRA pixels inside rows of 12 bytes, with a third row that
// lies beyond the frame's height. Padding, A bytes and the extra row hold
// values that no counted sample has.
class CountRGB32Test : public testing::TestWithParam<ptrdiff_t> {
 protected:
  CountRGB32Test() : plane_(GetParam(), 3, kPadding) {
    plane_.SetRow(0, {10, 20, 30, kAlpha, 40, 50, 60, kAlpha});
    plane_.SetRow(1, {200, 0, 100, kAlpha, 5, 5, 5, kAlpha});
  }
  PlaneBuffer plane_;
  RGB32Counts counts_{};
};

TEST_P(CountRGB32Test, CountsEachChannelAndTheBrightestChannel) {
  CountRGB32(plane_.FirstRow(), plane_.pitch(), 2, 2, counts_);
  for (uint8_t level : {10, 40, 200, 5})
    EXPECT_EQ(counts_.blue[level], 1) << int(level);
  for (uint8_t level : {20, 50, 0, 5})
    EXPECT_EQ(counts_.green[level], 1) << int(level);
  for (uint8_t level : {30, 60, 100, 5})
    EXPECT_EQ(counts_.red[level], 1) << int(level);
  for (uint8_t level : {30, 60, 200, 5})
    EXPECT_EQ(counts_.measure[level], 1) << int(level);
  for (const LevelCounts* counts :
       {&counts_.blue, &counts_.green, &counts_.red, &counts_.measure}) {
    EXPECT_EQ(Total(*counts), 4);
  }
}

TEST_P(CountRGB32Test, NeverCountsAlphaPaddingOrRowsBeyondHeight) {
  CountRGB32(plane_.FirstRow(), plane_.pitch(), 2, 2, counts_);
  for (const LevelCounts* counts :
       {&counts_.blue, &counts_.green, &counts_.red, &counts_.measure}) {
    EXPECT_EQ((*counts)[kPadding], 0);
    EXPECT_EQ((*counts)[kAlpha], 0);
  }
}

TEST_P(CountRGB32Test, AddsToCountsAlreadyThere) {
  CountRGB32(plane_.FirstRow(), plane_.pitch(), 2, 2, counts_);
  CountRGB32(plane_.FirstRow(), plane_.pitch(), 2, 2, counts_);
  EXPECT_EQ(counts_.blue[10], 2);
  EXPECT_EQ(counts_.measure[200], 2);
  EXPECT_EQ(Total(counts_.red), 8);
}

// Pitches wider than the row, including bottom-up frames.
INSTANTIATE_TEST_SUITE_P(Pitches, CountRGB32Test, testing::Values(12, 16, -12, -20));

class CountPlaneTest : public testing::TestWithParam<ptrdiff_t> {
 protected:
  CountPlaneTest() : plane_(GetParam(), 3, kPadding) {
    plane_.SetRow(0, {1, 2, 3});
    plane_.SetRow(1, {3, 255, 0});
  }
  PlaneBuffer plane_;
  LevelCounts counts_{};
};

TEST_P(CountPlaneTest, CountsWidthSamplesOfEachRow) {
  CountPlane(plane_.FirstRow(), plane_.pitch(), 3, 2, counts_);
  EXPECT_EQ(counts_[0], 1);
  EXPECT_EQ(counts_[1], 1);
  EXPECT_EQ(counts_[2], 1);
  EXPECT_EQ(counts_[3], 2);
  EXPECT_EQ(counts_[255], 1);
  EXPECT_EQ(counts_[kPadding], 0);
  EXPECT_EQ(Total(counts_), 6);
}

INSTANTIATE_TEST_SUITE_P(Pitches, CountPlaneTest, testing::Values(3, 5, -3, -8));

// Sizes that leave no pixel: the kernels must not touch the (absent) buffer.
TEST(CountingEmptyFrames, CountsNothing) {
  const int sizes[][2] = {{0, 4},  {4, 0},   {-1, 4},
                          {4, -1}, {-3, -3}, {std::numeric_limits<int>::min(), 1}};
  for (const auto& size : sizes) {
    RGB32Counts rgb{};
    LevelCounts plane{};
    CountRGB32(nullptr, 16, size[0], size[1], rgb);
    CountPlane(nullptr, 16, size[0], size[1], plane);
    EXPECT_EQ(Total(rgb.blue) + Total(rgb.green) + Total(rgb.red) + Total(rgb.measure), 0);
    EXPECT_EQ(Total(plane), 0);
  }
}

TEST(CountingWraps, CountAtInt32MaxWrapsInsteadOfOverflowing) {
  const uint8_t sample[4] = {9, 9, 9, 9};
  LevelCounts plane{};
  plane[9] = std::numeric_limits<int32_t>::max();
  CountPlane(sample, 1, 1, 1, plane);
  EXPECT_EQ(plane[9], std::numeric_limits<int32_t>::min());

  RGB32Counts rgb{};
  rgb.measure[9] = std::numeric_limits<int32_t>::max();
  CountRGB32(sample, 4, 1, 1, rgb);
  EXPECT_EQ(rgb.measure[9], std::numeric_limits<int32_t>::min());
}

}  // namespace
