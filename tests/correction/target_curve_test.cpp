/*
 * Checks BuildTargetCurve against hand-worked entries. Each CurveCase pairs FilterSettings with
 * EntryRuns, which are stretches of entries that are either constant or rise by a fixed step. Two
 * parameterised tests build the curve inside a GuardedCurve: one compares every listed run and
 * checks that nothing was written outside the table, the other checks that no entry still holds
 * the guard fill. The cases cover the defaults, ordinary ranges, start and end outside the table
 * or at the int32 limits, and knee angles that cannot be converted to int32. A separate test pins
 * the first segment's 32-bit wraparound.
 */
#include "correction/target_curve.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace correction;

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Entries first..last, rising by `step` from `first_value` (step 0: constant).
struct EntryRun {
  int first;
  int last;
  int32_t first_value;
  // The entry expected at level L is first_value + step * (L - first); StudioRange's {0, 39, 16,
  // 1} therefore expects entries 16 through 55.
  int32_t step;
};

struct CurveCase {
  std::string name;
  FilterSettings settings;
  std::vector<EntryRun> runs;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name;
}

// The angle defaults are 0.14 and 0.02 rounded to float and widened back to double, so a case that
// omits them gets the float-precision values rather than the exact decimals.
FilterSettings Settings(int32_t min, int32_t max, int32_t start, int32_t end,
                        double start_angle = double(0.14f), double end_angle = double(0.02f)) {
  FilterSettings settings;
  settings.min = min;
  settings.max = max;
  settings.start = start;
  settings.end = end;
  settings.start_angle = start_angle;
  settings.end_angle = end_angle;
  return settings;
}

// Guard words on both sides of the table turn a stray write into a visible
// change even without the address sanitizer.
struct GuardedCurve {
  // No case here expects this value in any entry, so EveryEntryIsWritten can tell a skipped entry
  // from a written one.
  static constexpr int32_t kGuard = 0x5A5A5A5A;
  std::array<int32_t, 16> before;
  TargetCurve curve;
  std::array<int32_t, 16> after;

  GuardedCurve() {
    before.fill(kGuard);
    // The curve is filled as well, so any entry BuildTargetCurve leaves alone still holds the
    // guard afterwards.
    curve.fill(kGuard);
    after.fill(kGuard);
  }
  // Checks only the two guard arrays; the curve's own entries are left to the tests.
  bool GuardsIntact() const {
    for (int32_t word : before) {
      if (word != kGuard) return false;
    }
    for (int32_t word : after) {
      if (word != kGuard) return false;
    }
    return true;
  }
};

class TargetCurveTest : public testing::TestWithParam<CurveCase> {};

TEST_P(TargetCurveTest, EntriesFollowTheThreeSegments) {
  const CurveCase& c = GetParam();
  GuardedCurve guarded;
  BuildTargetCurve(c.settings, guarded.curve);
  // A write just past either end of the curve lands in one of the guard arrays, which is then no
  // longer all kGuard.
  EXPECT_TRUE(guarded.GuardsIntact());
  for (const EntryRun& run : c.runs) {
    for (int level = run.first; level <= run.last; ++level) {
      EXPECT_EQ(guarded.curve[level], run.first_value + run.step * (level - run.first))
          << "level " << level;
    }
  }
}

TEST_P(TargetCurveTest, EveryEntryIsWritten) {
  const CurveCase& c = GetParam();
  GuardedCurve guarded;
  BuildTargetCurve(c.settings, guarded.curve);
  // The runs list only sample entries, so this loop is what shows that the unlisted levels were
  // written at all.
  for (int level = 0; level < kLevelCount; ++level) {
    EXPECT_NE(guarded.curve[level], GuardedCurve::kGuard) << "level " << level;
  }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Worked examples. In StudioRange, entry 39 is 16 + 39 = 55 and the knee starts at entry 40 with
// 16 + 40 = 56. StartAboveEnd expects the flat max tail to begin at end (50), cutting the first
// segment off at 49. MaxBelowMin expects the knee to come out at min (200) throughout, while the
// tail from end takes max (100).
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, TargetCurveTest,
    testing::Values(
        CurveCase{"Defaults",
                  FilterSettings{},
                  {{0, 3, 0, 0},
                   {4, 4, 1, 0},
                   {10, 10, 5, 0},
                   {38, 38, 44, 0},
                   {50, 50, 68, 0},
                   {76, 76, 130, 0},
                   {100, 100, 186, 0},
                   {120, 120, 225, 0},
                   {140, 140, 249, 0},
                   {148, 148, 254, 0},
                   {152, 152, 254, 0},
                   {153, 255, 255, 0}}},
        CurveCase{"StudioRange",
                  Settings(16, 235, 40, 200),
                  {{0, 39, 16, 1},
                   {40, 41, 56, 0},
                   {100, 100, 115, 0},
                   {199, 199, 234, 0},
                   {200, 255, 235, 0}}},
        CurveCase{"StartEqualsEnd", Settings(0, 255, 60, 60), {{0, 59, 0, 1}, {60, 255, 255, 0}}},
        CurveCase{"StartAboveEnd", Settings(0, 255, 100, 50), {{0, 49, 0, 1}, {50, 255, 255, 0}}},
        CurveCase{"EndAtTableSize", Settings(0, 255, 0, 256), {{0, 0, 0, 0}, {254, 255, 254, 0}}},
        CurveCase{"MaxBelowMin",
                  Settings(200, 100, 10, 100),
                  {{0, 9, 200, 1}, {10, 99, 200, 0}, {100, 255, 100, 0}}},
        CurveCase{"Overshoot",
                  Settings(0, 255, 0, 153, 4.0, 0.0),
                  {{8, 8, 49, 0}, {64, 64, 240, 0}, {77, 255, 255, 0}}},
        CurveCase{"Undershoot",
                  Settings(0, 255, 50, 150, -3.0, 0.5),
                  {{0, 49, 0, 1},
                   {50, 50, 50, 0},
                   {51, 51, 44, 0},
                   {55, 55, 23, 0},
                   {60, 60, 5, 0},
                   {70, 70, 0, 0},
                   {100, 100, 62, 0},
                   {149, 149, 253, 0},
                   {150, 255, 255, 0}}},
        CurveCase{"FirstSegmentAboveMax",
                  Settings(0, 100, 150, 200),
                  {{0, 149, 0, 1}, {150, 255, 100, 0}}}),
    [](const testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

// Straight knees (both angles 1.0) over spans of a power of two keep every
// value exact, so the expected entries are plain arithmetic.
INSTANTIATE_TEST_SUITE_P(
    RangesBeyondTheTable, TargetCurveTest,
    testing::Values(
        // The knee's formula still starts at -128: (i + 128) / 256 * 383 - 128.
        CurveCase{"StartBelowZero",
                  Settings(0, 255, -128, 128, 1.0, 1.0),
                  {{0, 0, 63, 0}, {64, 64, 159, 0}, {127, 127, 253, 0}, {128, 255, 255, 0}}},
        // i / 512 * 255: the knee never reaches its top inside the table.
        CurveCase{"EndBeyondTable",
                  Settings(0, 255, 0, 512, 1.0, 1.0),
                  {{2, 2, 0, 0}, {3, 3, 1, 0}, {100, 100, 49, 0}, {255, 255, 127, 0}}},
        CurveCase{"StartBeyondTable", Settings(0, 255, 300, 400), {{0, 255, 0, 1}}},
        CurveCase{"BothBelowZero", Settings(0, 255, -50, -10), {{0, 255, 255, 0}}},
        CurveCase{"StartAtInt32MaxEndAtInt32Min", Settings(0, 255, kMax, kMin), {{0, 255, 255, 0}}},
        // end - start and i - start wrap; the knee leaves the int32 range and
        // its entries fall to min.
        CurveCase{"StartAtInt32MinEndAtInt32Max", Settings(0, 255, kMin, kMax), {{0, 255, 0, 0}}},
        CurveCase{"BothAtInt32Max", Settings(0, 255, kMax, kMax), {{0, 255, 0, 1}}}),
    [](const testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

// A knee value that cannot be converted to int32 ends at min, however far
// above max it lies.
INSTANTIATE_TEST_SUITE_P(UnconvertibleKnee, TargetCurveTest,
                         testing::Values(CurveCase{"NaNAngle",
                                                   Settings(16, 255, 0, 153, kNaN, double(0.02f)),
                                                   {{0, 152, 16, 0}, {153, 255, 255, 0}}},
                                         CurveCase{"HugeAngle",
                                                   Settings(0, 255, 0, 153, 1e12, 0.0),
                                                   {{0, 152, 0, 0}, {153, 255, 255, 0}}}),
                         [](const testing::TestParamInfo<CurveCase>& info) {
                           // Each case's name becomes its test-name suffix, so names must be
                           // unique and use only characters gtest accepts in a name.
                           return info.param.name;
                         });

// With min at kMax and start past the table, entry i is min + i in wrapping 32-bit arithmetic.
// Entry 1 is kMax + 1 = kMin, and entry 255 is kMin + 254.
TEST(TargetCurve, FirstSegmentWrapsAt32Bits) {
  // Zero-initialised, because this test reads only three entries and needs no guard words.
  TargetCurve curve{};
  BuildTargetCurve(Settings(kMax, 0, 300, 300), curve);
  EXPECT_EQ(curve[0], kMax);
  EXPECT_EQ(curve[1], kMin);
  EXPECT_EQ(curve[255], kMin + 254);
}

}  // namespace
