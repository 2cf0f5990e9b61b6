// The banked counters against a count of one sample at a time: random frames
// made of runs of equal samples (the case the banks are for) and of noise,
// every width from 1 to 130 and some large ones, padded and bottom-up
// pitches, and counts that already hold values, near the wrap-around too.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "correction/int32_arithmetic.h"
#include "correction/level_counting.h"
#include "plane_buffer.h"

namespace {

constexpr int kHeight = 3;

std::vector<int> Widths() {
  std::vector<int> widths;
  for (int w = 1; w <= 130; ++w)
    widths.push_back(w);
  for (int w : {255, 1000, 1921})
    widths.push_back(w);
  return widths;
}

std::vector<ptrdiff_t> PitchesFor(ptrdiff_t row_bytes) {
  return {row_bytes, row_bytes + 5, -(row_bytes + 64), -row_bytes};
}

// Runs of 1 to 24 equal bytes, or noise, down the whole buffer, padding
// included, so bytes that must not count hold values too.
PlaneBuffer RunsPlane(ptrdiff_t pitch, int rows, std::mt19937& random) {
  PlaneBuffer plane(pitch, rows, 0);
  const ptrdiff_t stride = pitch < 0 ? -pitch : pitch;
  uint8_t value = 0;
  int run = 0;
  for (int y = 0; y < rows; ++y) {
    for (ptrdiff_t x = 0; x < stride; ++x) {
      if (run == 0) {
        value = static_cast<uint8_t>(random());
        run = random() % 2 ? 1 + static_cast<int>(random() % 24) : 1;
      }
      plane.Row(y)[x] = value;
      --run;
    }
  }
  return plane;
}

LevelCounts RandomCounts(std::mt19937& random) {
  LevelCounts counts{};
  for (int32_t& count : counts)
    count = static_cast<int32_t>(random());
  counts[7] = std::numeric_limits<int32_t>::max();
  return counts;
}

void CountOneByOne(LevelCounts& counts, uint8_t level) {
  counts[level] = WrappingAdd(counts[level], 1);
}

class BankedCounting : public testing::Test {
 protected:
  std::mt19937 random_{77};
};

TEST_F(BankedCounting, PlaneMatchesCountingOneSampleAtATime) {
  for (int width : Widths()) {
    for (ptrdiff_t pitch : PitchesFor(width)) {
      PlaneBuffer plane = RunsPlane(pitch, kHeight + 1, random_);
      LevelCounts expected = RandomCounts(random_);
      LevelCounts actual = expected;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < width; ++x)
          CountOneByOne(expected, plane.Row(y)[x]);
      }
      CountPlane(plane.FirstRow(), plane.pitch(), width, kHeight, actual);
      ASSERT_EQ(actual, expected) << "width " << width << ", pitch " << pitch;
    }
  }
}

TEST_F(BankedCounting, RGB32MatchesCountingOnePixelAtATime) {
  for (int width : Widths()) {
    for (ptrdiff_t pitch : PitchesFor(ptrdiff_t{width} * 4)) {
      PlaneBuffer plane = RunsPlane(pitch, kHeight + 1, random_);
      RGB32Counts expected{RandomCounts(random_), RandomCounts(random_), RandomCounts(random_),
                           RandomCounts(random_)};
      RGB32Counts actual = expected;
      for (int y = 0; y < kHeight; ++y) {
        const uint8_t* pixel = plane.Row(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
          CountOneByOne(expected.blue, pixel[0]);
          CountOneByOne(expected.green, pixel[1]);
          CountOneByOne(expected.red, pixel[2]);
          CountOneByOne(expected.measure, std::max({pixel[0], pixel[1], pixel[2]}));
        }
      }
      CountRGB32(plane.FirstRow(), plane.pitch(), width, kHeight, actual);
      ASSERT_EQ(actual.blue, expected.blue) << "width " << width << ", pitch " << pitch;
      ASSERT_EQ(actual.green, expected.green) << "width " << width << ", pitch " << pitch;
      ASSERT_EQ(actual.red, expected.red) << "width " << width << ", pitch " << pitch;
      ASSERT_EQ(actual.measure, expected.measure) << "width " << width << ", pitch " << pitch;
    }
  }
}

// A whole frame of one level: every sample lands on the same count of its
// bank, and the banks must add up to all of them.
TEST_F(BankedCounting, OneLevelEverywhereCountsEverySample) {
  PlaneBuffer plane(4 * 333, 5, 42);
  LevelCounts luma{};
  CountPlane(plane.FirstRow(), plane.pitch(), 4 * 333, 5, luma);
  EXPECT_EQ(luma[42], 4 * 333 * 5);
  RGB32Counts rgb{};
  CountRGB32(plane.FirstRow(), plane.pitch(), 333, 5, rgb);
  for (const LevelCounts* counts : {&rgb.blue, &rgb.green, &rgb.red, &rgb.measure})
    EXPECT_EQ((*counts)[42], 333 * 5);
}

}  // namespace
