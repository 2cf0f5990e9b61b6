/*
 * Checks the statistics gathered from RGB32 and YV12 frames (black point, white point, the level
 * measured in each mode, pixel count and scene signature) with every kernel set in the table plus
 * a portable set that hides its level counts. Parameterised fixtures run each test once per set,
 * or once per frame case and set, and skip any set this processor cannot run. Frames are written
 * into padded PlaneBuffers, so bytes past each row's width sit next to the samples without being
 * part of the frame. Direct tests cover how PixelCount, KernelsFor, AverageLevel and MedianLevel
 * handle sizes and counts beyond 32 bits. A second group compares every set with a reference that
 * counts one sample at a time.
 */
#include "correction/frame_statistics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "correction/int32_arithmetic.h"
#include "plane_buffer.h"

using namespace correction;

namespace {

// Every byte outside a row's width keeps this value, so a kernel that counted padding would change
// the levels or signature that the cases below expect.
constexpr uint8_t kPadding = 0xEE;
// ExpectLevels picks from its by_max, by_average, by_median triple by the mode's integer value, so
// these three modes are taken to be 0, 1 and 2 in this order.
constexpr MeasureMode kModes[] = {MeasureMode::Max, MeasureMode::Average, MeasureMode::Median};

// The fields follow the byte order of an RGB32 pixel in memory, as RGB32Plane writes them: blue
// first, alpha last.
struct Pixel {
  uint8_t b, g, r, a;
};

// Summing into int64_t keeps the total of a signature's 32-bit bins from overflowing.
template <typename Array>
int64_t Total(const Array& counts) {
  return std::accumulate(counts.begin(), counts.end(), int64_t{0});
}

// The helpers default to the last entry of the table, which KernelsFor's test expects to be named
// "portable".
const KernelSet& Portable() {
  return KernelSets().back();
}

// The portable kernels with the level counts they leave hidden, so that the
// median takes its two steps (bins, then the eight levels of one bin) as it
// does with the SIMD kernels.
void ScanPlaneWithoutLevels(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                            unsigned needs, PlaneScan* scan) {
  ScanPlanePortable(first_row, pitch, width, height, needs, scan);
  // The scan is complete, but clearing the flag makes the statistics code find the median by
  // counting the levels of one bin in a second pass, so that path runs on any processor.
  scan->counted_levels = false;
}

void ScanRGB32WithoutLevels(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                            unsigned needs, RGB32Scan* scan) {
  ScanRGB32Portable(first_row, pitch, width, height, needs, scan);
  scan->counted_levels = false;
}

const KernelSet& TwoStepPortable() {
  // Built once. runs_on always returns true, and the entries follow KernelSet's field order: the
  // portable mappers and level counters around the two scan wrappers above.
  static const KernelSet set = {"portable, two steps",
                                [](const CpuFeatures&) { return true; },
                                MapPlanePortable,
                                MapRGB32Portable,
                                ScanPlaneWithoutLevels,
                                ScanRGB32WithoutLevels,
                                CountBinLevelsPlanePortable,
                                CountBinLevelsRGB32Portable,
                                NarrowSamplesPortable,
                                MapSamplesPortable};
  return set;
}

// Every set of the table, and the two-step one.
std::vector<const KernelSet*> EverySet() {
  std::vector<const KernelSet*> sets;
  // Sets this processor lacks are listed too; the fixtures' SetUp skips them.
  for (const KernelSet& set : KernelSets())
    sets.push_back(&set);
  sets.push_back(&TwoStepPortable());
  return sets;
}

// A set's name as a test name: its letters and digits.
std::string TestName(const KernelSet& set) {
  std::string name;
  for (const char* c = set.name; *c != '\0'; ++c) {
    // The cast to unsigned char keeps isalnum defined for bytes above 127; for example "portable,
    // two steps" becomes "portabletwosteps", a name gtest accepts.
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

// Tests run once per kernel set, and skipped, saying so, for a set that this
// processor lacks.
class EachKernelSet : public testing::TestWithParam<const KernelSet*> {
 protected:
  void SetUp() override {
    if (!Set().runs_on(DetectCpuFeatures())) GTEST_SKIP() << "this processor lacks " << Set().name;
  }
  const KernelSet& Set() const { return *GetParam(); }
};

std::string SetTestName(const testing::TestParamInfo<const KernelSet*>& info) {
  return TestName(*info.param);
}

// The same for the tests of a table of frames: each frame with each set.
template <class Case>
class EachFrameAndKernelSet : public testing::TestWithParam<std::tuple<Case, const KernelSet*>> {
 protected:
  void SetUp() override {
    if (!Set().runs_on(DetectCpuFeatures())) GTEST_SKIP() << "this processor lacks " << Set().name;
  }
  // this-> is needed because GetParam belongs to a base class that depends on the template
  // parameter.
  const Case& Frame() const { return std::get<0>(this->GetParam()); }
  const KernelSet& Set() const { return *std::get<1>(this->GetParam()); }
};

template <class Case>
std::string FrameAndSetTestName(
    const testing::TestParamInfo<std::tuple<Case, const KernelSet*>>& info) {
  // For example "SinglePixel_portable", so each frame and set pair gets its own test name.
  return std::get<0>(info.param).name + "_" + TestName(*std::get<1>(info.param));
}

// An RGB32 frame in rows padded beyond 4 * width bytes.
PlaneBuffer RGB32Plane(const std::vector<Pixel>& pixels, int width, int height) {
  // For width 2 the pitch is 16 bytes: 8 bytes of pixels followed by 8 bytes of padding in every
  // row.
  PlaneBuffer plane(4 * width + 8, height, kPadding);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixels are row-major, so the caller must supply width * height of them.
      const Pixel& p = pixels[y * width + x];
      uint8_t* bytes = plane.Row(y) + 4 * x;
      bytes[0] = p.b;
      bytes[1] = p.g;
      bytes[2] = p.r;
      bytes[3] = p.a;
    }
  }
  return plane;
}

FrameStatistics RGB32Of(const std::vector<Pixel>& pixels, int width, int height, MeasureMode mode,
                        const KernelSet& set = Portable()) {
  PlaneBuffer plane = RGB32Plane(pixels, width, height);
  return RGB32Statistics(plane.FirstRow(), plane.pitch(), width, height, mode, set);
}

// A YV12 frame: luma of width x height, and chroma planes of width / 2 by
// height / 2 filled with single values.
FrameStatistics YV12Of(const std::vector<uint8_t>& luma, int width, int height, uint8_t u_value,
                       uint8_t v_value, MeasureMode mode, const KernelSet& set = Portable()) {
  // The luma rows get 3 bytes of padding each.
  PlaneBuffer y_plane(width + 3, height, kPadding);
  for (int y = 0; y < height; ++y) {
    y_plane.SetRow(y,
                   std::vector<uint8_t>(luma.begin() + y * width, luma.begin() + (y + 1) * width));
  }
  // Integer division drops an odd last column or row: a 7 x 5 frame has 3 x 2 chroma samples.
  const int chroma_width = width / 2;
  const int chroma_height = height / 2;
  // Each chroma plane has one extra column and one extra row that are never set and keep kPadding.
  PlaneBuffer u_plane(chroma_width + 1, chroma_height + 1, kPadding);
  PlaneBuffer v_plane(chroma_width + 1, chroma_height + 1, kPadding);
  for (int y = 0; y < chroma_height; ++y) {
    u_plane.SetRow(y, std::vector<uint8_t>(chroma_width, u_value));
    v_plane.SetRow(y, std::vector<uint8_t>(chroma_width, v_value));
  }
  // Luma alone sets the levels; AddChromaRuns then adds only the U and V runs to the signature of
  // the same statistics.
  FrameStatistics stats =
      LumaStatistics(y_plane.FirstRow(), y_plane.pitch(), width, height, mode, set);
  AddChromaRuns(u_plane.FirstRow(), u_plane.pitch(), v_plane.FirstRow(), v_plane.pitch(),
                chroma_width, chroma_height, stats, set);
  return stats;
}

struct Levels {
  int32_t black_point;
  int32_t white_point;
  int32_t by_max;
  int32_t by_average;
  int32_t by_median;
};

void ExpectLevels(const FrameStatistics& stats, MeasureMode mode, const Levels& expected) {
  EXPECT_EQ(stats.black_point, expected.black_point);
  EXPECT_EQ(stats.white_point, expected.white_point);
  // The measured level expected depends on the mode, chosen by its integer value.
  const int32_t measured[] = {expected.by_max, expected.by_average, expected.by_median};
  EXPECT_EQ(stats.measured_level, measured[static_cast<int>(mode)])
      << "mode " << static_cast<int>(mode);
}

struct RGB32Case {
  std::string name;
  int width;
  int height;
  std::vector<Pixel> pixels;
  Levels levels;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RGB32Case& c, std::ostream* os) {
  *os << c.name;
}

class RGB32LevelsTest : public EachFrameAndKernelSet<RGB32Case> {};

TEST_P(RGB32LevelsTest, FindsBlackWhiteAndMeasuredLevels) {
  const RGB32Case& c = Frame();
  for (MeasureMode mode : kModes)
    ExpectLevels(RGB32Of(c.pixels, c.width, c.height, mode, Set()), mode, c.levels);
}

// The median is the first level whose running count reaches pixel_count / 2, rounded down.
// SinglePixel's median is 0 because half of one pixel is 0, which is reached before any count.
// TwoGreys averages pixel maxima 10 and 200 to 105, and its median stops at 10. ThreeGreys
// truncates 310 / 3 to 103. In ChannelsTogether, both pixels have 9 as their brightest channel,
// while green 1 sets the black point.
INSTANTIATE_TEST_SUITE_P(
    Frames, RGB32LevelsTest,
    testing::Combine(
        testing::Values(
            RGB32Case{"SinglePixel", 1, 1, {{10, 20, 30, 0}}, {10, 30, 30, 30, 0}},
            RGB32Case{
                "TwoGreys", 2, 1, {{10, 10, 10, 0}, {200, 200, 200, 0}}, {10, 200, 200, 105, 10}},
            RGB32Case{"ThreeGreys",
                      3,
                      1,
                      {{10, 10, 10, 0}, {100, 100, 100, 0}, {200, 200, 200, 0}},
                      {10, 200, 200, 103, 10}},
            RGB32Case{"PureRed",
                      2,
                      2,
                      std::vector<Pixel>(4, Pixel{0, 0, 255, 0}),
                      {0, 255, 255, 255, 255}},
            RGB32Case{
                "OneGrey", 3, 2, std::vector<Pixel>(6, Pixel{77, 77, 77, 0}), {77, 77, 77, 77, 77}},
            // The A byte holds levels that no colour channel has.
            RGB32Case{"AlphaIgnored",
                      2,
                      1,
                      {{50, 60, 70, 0}, {80, 90, 100, 255}},
                      {50, 100, 100, 85, 70}},
            // Black and white point over all three channels, the measured level
            // from each pixel's brightest one.
            RGB32Case{"ChannelsTogether", 2, 1, {{7, 7, 9, 0}, {9, 1, 2, 0}}, {1, 9, 9, 9, 9}}),
        testing::ValuesIn(EverySet())),
    FrameAndSetTestName<RGB32Case>);

struct YV12Case {
  std::string name;
  int width;
  int height;
  std::vector<uint8_t> luma;
  Levels levels;
};

void PrintTo(const YV12Case& c, std::ostream* os) {
  *os << c.name;
}

class YV12LevelsTest : public EachFrameAndKernelSet<YV12Case> {};

// Chroma at the extremes must not move any level: it only feeds the signature.
TEST_P(YV12LevelsTest, FindsLevelsFromLumaAlone) {
  const YV12Case& c = Frame();
  for (MeasureMode mode : kModes) {
    // Swapping U and V between 0 and 255 must not move any level: chroma only feeds the signature.
    ExpectLevels(YV12Of(c.luma, c.width, c.height, 0, 255, mode, Set()), mode, c.levels);
    ExpectLevels(YV12Of(c.luma, c.width, c.height, 255, 0, mode, Set()), mode, c.levels);
  }
}

// FourLevels averages 100 / 4 = 25, and its median stops at 20, where the running count first
// reaches 4 / 2 = 2. BlackAndWhite truncates 510 / 4 to 127, and its median stops at 0, where two
// pixels are already counted.
INSTANTIATE_TEST_SUITE_P(
    Frames, YV12LevelsTest,
    testing::Combine(
        testing::Values(YV12Case{"FourLevels", 2, 2, {10, 20, 30, 40}, {10, 40, 40, 25, 20}},
                        YV12Case{"TwoPairs", 2, 2, {50, 50, 60, 60}, {50, 60, 60, 55, 50}},
                        YV12Case{"BlackAndWhite", 2, 2, {0, 255, 0, 255}, {0, 255, 255, 127, 0}},
                        YV12Case{"OneLevel", 3, 3, std::vector<uint8_t>(9, 9), {9, 9, 9, 9, 9}}),
        testing::ValuesIn(EverySet())),
    FrameAndSetTestName<YV12Case>);

class RGB32Signature : public EachKernelSet {};
INSTANTIATE_TEST_SUITE_P(KernelSets, RGB32Signature, testing::ValuesIn(EverySet()), SetTestName);

TEST_P(RGB32Signature, HasBlueGreenRedRunsOfEightLevelBins) {
  const FrameStatistics stats =
      RGB32Of({{7, 8, 255, 0}, {0, 15, 248, 0}}, 2, 1, MeasureMode::Max, Set());
  // Each run is 32 bins of eight levels, so a sample's bin is its level / 8 within its run: B at
  // 0, G at 32, R at 64.
  SceneSignature expected{};
  expected[0] = 2;        // blue 7 and 0
  expected[32 + 1] = 2;   // green 8 and 15
  expected[64 + 31] = 2;  // red 255 and 248
  EXPECT_EQ(stats.scene_signature, expected);
}

class YV12Signature : public EachKernelSet {};
INSTANTIATE_TEST_SUITE_P(KernelSets, YV12Signature, testing::ValuesIn(EverySet()), SetTestName);

TEST_P(YV12Signature, HasLumaUAndVRuns) {
  // Luma 0, 100, 200 and 255 fall in bins 0, 12, 25 and 31. A 2 x 2 frame has one chroma sample: U
  // 128 goes to bin 16 of run 32 and V 16 to bin 2 of run 64.
  const FrameStatistics stats = YV12Of({0, 100, 200, 255}, 2, 2, 128, 16, MeasureMode::Max, Set());
  SceneSignature expected{};
  expected[0] = 1;
  expected[12] = 1;
  expected[25] = 1;
  expected[31] = 1;
  expected[32 + 16] = 1;
  expected[64 + 2] = 1;
  EXPECT_EQ(stats.scene_signature, expected);
}

TEST_P(YV12Signature, ChromaChangesOnlyTheSignature) {
  // A 3 x 2 frame has a single 1 x 1 chroma sample, so U 10 against 200 lands in bins 1 and 25,
  // and the signatures must differ.
  const std::vector<uint8_t> luma = {3, 90, 91, 250, 17, 17};
  for (MeasureMode mode : kModes) {
    const FrameStatistics a = YV12Of(luma, 3, 2, 10, 20, mode, Set());
    const FrameStatistics b = YV12Of(luma, 3, 2, 200, 100, mode, Set());
    EXPECT_EQ(a.black_point, b.black_point);
    EXPECT_EQ(a.white_point, b.white_point);
    EXPECT_EQ(a.measured_level, b.measured_level);
    EXPECT_NE(a.scene_signature, b.scene_signature);
  }
}

// A deterministic spread of sample values over odd frame sizes.
std::vector<uint8_t> Samples(int count) {
  std::vector<uint8_t> samples(count);
  // A fixed linear congruential step in unsigned arithmetic wraps modulo 2^32 and gives the same
  // samples on every run, so failures repeat.
  uint32_t state = 12345;
  for (uint8_t& sample : samples) {
    state = state * 1103515245u + 12345u;
    // The top eight bits of the state become the sample.
    sample = static_cast<uint8_t>(state >> 24);
  }
  return samples;
}

TEST(FrameStatisticsInvariants, RGB32CountsAddUp) {
  const int width = 7, height = 5;
  // Four bytes per pixel fill B, G, R and A, so the alpha byte holds values that must not be
  // counted.
  const std::vector<uint8_t> bytes = Samples(4 * width * height);
  std::vector<Pixel> pixels;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
  }
  const FrameStatistics stats = RGB32Of(pixels, width, height, MeasureMode::Median);
  EXPECT_EQ(stats.pixel_count, 35);
  // Three counted samples per pixel (B, G and R, not A): 3 * 35 = 105.
  EXPECT_EQ(Total(stats.scene_signature), 3 * 35);
  EXPECT_LE(0, stats.black_point);
  EXPECT_LE(stats.black_point, stats.white_point);
  EXPECT_LE(stats.white_point, 255);
}

// Odd sizes drop the last chroma column and row: 7 x 5 has 3 x 2 chroma.
TEST(FrameStatisticsInvariants, YV12CountsAddUpWithOddSizes) {
  const int width = 7, height = 5;
  const FrameStatistics stats =
      YV12Of(Samples(width * height), width, height, 1, 2, MeasureMode::Average);
  EXPECT_EQ(stats.pixel_count, 35);
  // 35 luma samples plus two runs of 3 x 2 chroma: 47. U 1 and V 2 both fall in the first bin of
  // their runs, 6 samples each.
  EXPECT_EQ(Total(stats.scene_signature), 35 + 2 * 3 * 2);
  EXPECT_EQ(stats.scene_signature[32], 6);
  EXPECT_EQ(stats.scene_signature[64], 6);
}

class EmptyFrames : public EachKernelSet {};
INSTANTIATE_TEST_SUITE_P(KernelSets, EmptyFrames, testing::ValuesIn(EverySet()), SetTestName);

// Sizes without pixels: nothing is read (the rows are null) and nothing counted.
TEST_P(EmptyFrames, HaveNoLevelsAndNoPixels) {
  // Negative sizes count as empty, and the null rows with a nonzero pitch mean any read would
  // fault.
  const int sizes[][2] = {{0, 0}, {0, 5}, {5, 0}, {-2, -3}, {-4, 7}};
  for (const auto& size : sizes) {
    for (MeasureMode mode : kModes) {
      const FrameStatistics rgb = RGB32Statistics(nullptr, 64, size[0], size[1], mode, Set());
      FrameStatistics yv12 = LumaStatistics(nullptr, 64, size[0], size[1], mode, Set());
      // Halving a negative size stays negative or zero, for example -2 / 2 = -1, so the chroma
      // planes are empty too.
      AddChromaRuns(nullptr, 32, nullptr, 32, size[0] / 2, size[1] / 2, yv12, Set());
      for (const FrameStatistics& stats : {rgb, yv12}) {
        EXPECT_EQ(stats.pixel_count, 0);
        // An empty frame keeps the start values 256 and -1. Max reports the white point, -1, and
        // the other modes report 0.
        EXPECT_EQ(stats.black_point, 256);
        EXPECT_EQ(stats.white_point, -1);
        EXPECT_EQ(stats.measured_level, mode == MeasureMode::Max ? -1 : 0);
        EXPECT_EQ(Total(stats.scene_signature), 0);
      }
    }
  }
}

TEST(PixelCount, IsTheProductWrappedTo32Bits) {
  struct Case {
    int width;
    int height;
    int32_t pixel_count;
  };
  // Products wrap modulo 2^32: 65536 * 32768 = 2^31 becomes INT32_MIN, 65536^2 becomes 0, 50000^2
  // = 2500000000 becomes 2500000000 - 4294967296, and (2^31 - 1)^2 leaves 1. Any size that is not
  // positive gives 0.
  const Case cases[] = {
      {3840, 2160, 8294400},
      {65536, 32768, std::numeric_limits<int32_t>::min()},
      {65536, 65536, 0},
      {50000, 50000, -1794967296},
      {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1},
      {0, 7, 0},
      {-3, -3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PixelCount(c.width, c.height), c.pixel_count) << c.width << " x " << c.height;
}

// The summaries of the SIMD kernels hold up to 2^31 - 1 counted samples; a
// frame with more (too large to allocate here) is counted by the portable
// set, whatever set was given.
TEST(KernelsFor, TakesThePortableSetPast2To31CountedSamples) {
  struct Case {
    const char* name;
    int width;
    int height;
    int samples_per_pixel;  // 1 for luma, 3 for RGB32's B, G and R
    bool portable;
  };
  constexpr int kIntMax = std::numeric_limits<int>::max();
  // The limit is width * height * samples_per_pixel at most 2^31 - 1. For example 46340^2 =
  // 2147395600 stays within it, 46341^2 = 2147488281 exceeds it, and 715827882 * 3 = 2^31 - 2.
  // Empty or negative sizes keep the given set.
  const Case cases[] = {
      {"8K luma", 7680, 4320, 1, false},
      {"luma of 2^31 - 1 samples", kIntMax, 1, 1, false},
      {"largest square luma within the limit", 46340, 46340, 1, false},
      {"smallest square luma past it", 46341, 46341, 1, true},
      {"luma of 2^31 samples", 65536, 32768, 1, true},
      {"8K RGB32", 7680, 4320, 3, false},
      {"RGB32 of 2^31 - 2 samples", 715827882, 1, 3, false},
      {"RGB32 of 2^31 + 1 samples", 715827883, 1, 3, true},
      {"RGB32 whose pixels alone stay within the limit", 32768, 32768, 3, true},
      {"largest sizes", kIntMax, kIntMax, 3, true},
      {"no rows", kIntMax, 0, 3, false},
      {"negative sizes", -65536, -32768, 1, false},
  };
  // The given set's name differs from "portable", so a switch is told apart from a pass-through.
  const KernelSet& given = TwoStepPortable();
  for (const Case& c : cases) {
    const KernelSet& chosen = KernelsFor(c.width, c.height, c.samples_per_pixel, given);
    EXPECT_STREQ(chosen.name, c.portable ? "portable" : given.name) << c.name;
  }
}

// Frames too large to allocate here, given as the sums they would have.
TEST(AverageLevel, IsTheTrueMeanAboveTheInt32SumLimit) {
  struct Case {
    int32_t pixel_count;
    std::vector<std::array<int64_t, 2>> counts;  // level, count
    int32_t average;
  };
  // 8421504 * 255 = 2147483520 fits in int32 and one more pixel does not. An even split of 200 and
  // 255 averages 227.5, truncated to 227. A single 255 among ones adds 254 to a sum of N - 1, so
  // the mean stays 1.
  const Case cases[] = {
      {8421504, {{255, 8421504}}, 255},  // the largest exact 32-bit sum
      {8421505, {{255, 8421505}}, 255},  // one pixel past it
      {4096 * 2160, {{255, 4096 * 2160}}, 255},
      {4096 * 2160, {{200, 4096 * 1080}, {255, 4096 * 1080}}, 227},
      {7680 * 4320, {{1, 7680 * 4320 - 1}, {255, 1}}, 1},
  };
  for (const Case& c : cases) {
    int64_t sum = 0;
    // The test builds its sums in int64 so its own arithmetic cannot overflow.
    for (const auto& [level, count] : c.counts)
      sum += level * count;
    EXPECT_EQ(AverageLevel(sum, c.pixel_count), c.average) << c.pixel_count;
  }
}

// Counts that disagree with pixel_count (wrapped counts of huge frames) still
// give a level that can index the target curve.
TEST(MeasuredLevel, StaysInsideTheTableForInconsistentCounts) {
  struct Case {
    std::string name;
    MeasureMode mode;
    int32_t pixel_count;
    int32_t level;
    int32_t count;
    int32_t measured_level;
  };
  // Half of 100 is never reached by one count, so the median falls back to 255. Half of -7 is -3,
  // met at level 0. Averages clamp into 0..255; for example 255 * INT32_MIN / -1 is a huge
  // positive value and gives 255. INT32_MAX samples at level 3 reach half of INT32_MAX at once.
  const Case cases[] = {
      {"MedianNeverReachesHalf", MeasureMode::Median, 100, 10, 1, 255},
      {"MedianOfNegativeCount", MeasureMode::Median, -7, 10, 1, 0},
      {"AverageAboveTopLevel", MeasureMode::Average, 1, 255, 1000, 255},
      {"AverageOfNegativeCounts", MeasureMode::Average, 1, 255, -5, 0},
      {"AverageOfHugeCount", MeasureMode::Average, -1, 255, std::numeric_limits<int32_t>::min(),
       255},
      {"MedianOfHugeCount", MeasureMode::Median, std::numeric_limits<int32_t>::max(), 3,
       std::numeric_limits<int32_t>::max(), 3},
  };
  for (const Case& c : cases) {
    LevelCounts levels{};
    levels[c.level] = c.count;
    // The median reads the level counts, while the average takes the int64 sum of level times
    // count.
    const int32_t measured = c.mode == MeasureMode::Median
                                 ? MedianLevel(levels.data(), c.pixel_count)
                                 : AverageLevel(int64_t{c.level} * c.count, c.pixel_count);
    EXPECT_EQ(measured, c.measured_level) << c.name;
  }
}

class UnknownMeasureMode : public EachKernelSet {};
INSTANTIATE_TEST_SUITE_P(KernelSets, UnknownMeasureMode, testing::ValuesIn(EverySet()),
                         SetTestName);

// A mode outside the enumerators is measured as the average: (10 + 200) / 2 = 105.
TEST_P(UnknownMeasureMode, MeasuresTheAverage) {
  const FrameStatistics stats =
      RGB32Of({{10, 10, 10, 0}, {200, 200, 200, 0}}, 2, 1, static_cast<MeasureMode>(7), Set());
  EXPECT_EQ(stats.measured_level, 105);
}

}  // namespace

// Every set that runs here against a reference that counts one sample at a
// time into full 256-level histograms of 32-bit counts that wrap, and reads
// the levels off them: random frames of runs and noise (padding and the row
// beyond the height hold values too), odd sizes, padded and bottom-up
// pitches, every mode and an unknown one.
namespace {

struct Reference {
  LevelCounts levels{};   // every counted sample: black and white point
  LevelCounts measure{};  // one count per pixel at its measured value
  SceneSignature signature{};
};

void CountOne(LevelCounts& counts, uint8_t level) {
  // Counts wrap like the kernels' 32-bit counters instead of overflowing.
  counts[level] = WrappingAdd(counts[level], 1);
}

void CountInRun(SceneSignature& signature, int run, uint8_t level) {
  // For example green (run 1) at level 100 lands in bin 32 + 12 = 44.
  int32_t& bin = signature[run * 32 + level / 8];
  bin = WrappingAdd(bin, 1);
}

FrameStatistics LevelsOf(const Reference& r, int width, int height, MeasureMode mode) {
  FrameStatistics stats{};
  stats.scene_signature = r.signature;
  // This is the same rule as PixelCount: the product wrapped to 32 bits, or 0 for a size that is
  // not positive.
  stats.pixel_count = width > 0 && height > 0 ? WrapToInt32(int64_t{width} * height) : 0;
  stats.black_point = 256;
  stats.white_point = -1;
  // The levels are walked upward, so the white point ends at the last level that was counted.
  for (int level = 0; level < 256; ++level) {
    if (r.levels[level] == 0) continue;
    stats.black_point = std::min(stats.black_point, level);
    stats.white_point = level;
  }
  if (mode == MeasureMode::Max) {
    stats.measured_level = stats.white_point;
  } else if (mode == MeasureMode::Median) {
    int32_t running = 0;
    // This stays 255 when the running count never reaches half the pixel count.
    stats.measured_level = 255;
    for (int level = 0; level < 256; ++level) {
      running = WrappingAdd(running, r.measure[level]);
      if (running >= stats.pixel_count / 2) {
        stats.measured_level = level;
        break;
      }
    }
  } else {
    int64_t sum = 0;
    for (int level = 0; level < 256; ++level)
      sum += int64_t{level} * r.measure[level];
    // Integer division truncates, and the clamp keeps the level inside the curve's table even for
    // negative or inconsistent counts.
    stats.measured_level =
        stats.pixel_count == 0
            ? 0
            : static_cast<int32_t>(std::clamp<int64_t>(sum / stats.pixel_count, 0, 255));
  }
  return stats;
}

void ExpectSame(const FrameStatistics& actual, const FrameStatistics& expected,
                const std::string& what) {
  EXPECT_EQ(actual.black_point, expected.black_point) << what;
  EXPECT_EQ(actual.white_point, expected.white_point) << what;
  EXPECT_EQ(actual.measured_level, expected.measured_level) << what;
  EXPECT_EQ(actual.pixel_count, expected.pixel_count) << what;
  EXPECT_EQ(actual.scene_signature, expected.scene_signature) << what;
}

// Every level, or a narrow band of them, so that medians fall inside
// crowded bins.
LevelSpread Spread(bool narrow) {
  return narrow ? LevelSpread{100, 12} : LevelSpread{};
}

std::vector<int> Widths() {
  std::vector<int> widths;
  for (int w = 1; w <= 20; ++w)
    widths.push_back(w);
  // These widths lie on both sides of 32, 64 and 128 samples, plus a few odd ones, so that rows
  // end at varied offsets.
  for (int w : {31, 32, 33, 63, 64, 65, 127, 130, 257})
    widths.push_back(w);
  return widths;
}

std::vector<ptrdiff_t> PitchesFor(ptrdiff_t row_bytes) {
  // Exact and padded pitches, and bottom-up pitches with and without extra bytes.
  return {row_bytes, row_bytes + 5, -(row_bytes + 64), -row_bytes};
}

std::string Describe(int width, int height, ptrdiff_t pitch, MeasureMode mode) {
  return std::to_string(width) + "x" + std::to_string(height) + ", pitch " + std::to_string(pitch) +
         ", mode " + std::to_string(static_cast<int>(mode));
}

constexpr MeasureMode kAllModes[] = {MeasureMode::Max, MeasureMode::Average, MeasureMode::Median,
                                     static_cast<MeasureMode>(7)};

class AgainstReference : public EachKernelSet {
 protected:
  // The seed is fixed, so every set's test draws the same sequence of frames.
  std::mt19937 random_{4242};
};
INSTANTIATE_TEST_SUITE_P(KernelSets, AgainstReference, testing::ValuesIn(EverySet()), SetTestName);

TEST_P(AgainstReference, RGB32) {
  for (int width : Widths()) {
    for (int height : {1, 2, 5}) {
      for (ptrdiff_t pitch : PitchesFor(ptrdiff_t{width} * 4)) {
        // The extra row, filled with random values, lies beyond the height and must not be
        // counted.
        PlaneBuffer plane = RunsPlane(pitch, height + 1, random_, Spread(width % 3 == 0));
        Reference r;
        for (int y = 0; y < height; ++y) {
          const uint8_t* pixel = plane.Row(y);
          for (int x = 0; x < width; ++x, pixel += 4) {
            for (int c = 0; c < 3; ++c) {
              CountOne(r.levels, pixel[c]);
              CountInRun(r.signature, c, pixel[c]);
            }
            // The measured value is the brightest of B, G and R; pixel[3], the alpha byte, is
            // skipped.
            CountOne(r.measure, std::max({pixel[0], pixel[1], pixel[2]}));
          }
        }
        for (MeasureMode mode : kAllModes) {
          const FrameStatistics expected = LevelsOf(r, width, height, mode);
          ExpectSame(RGB32Statistics(plane.FirstRow(), pitch, width, height, mode, Set()), expected,
                     Describe(width, height, pitch, mode));
        }
      }
    }
  }
}

TEST_P(AgainstReference, YV12) {
  for (int width : Widths()) {
    for (int height : {1, 2, 5}) {
      const int chroma_width = width / 2;
      const int chroma_height = height / 2;
      for (ptrdiff_t pitch : PitchesFor(width)) {
        PlaneBuffer luma = RunsPlane(pitch, height + 1, random_, Spread(width % 3 == 0));
        // The chroma planes use their own pitches and spreads: U padded by 7 bytes, V bottom-up
        // with a narrow band of levels.
        PlaneBuffer u = RunsPlane(chroma_width + 7, chroma_height + 1, random_);
        PlaneBuffer v = RunsPlane(-(chroma_width + 2), chroma_height + 1, random_, Spread(true));
        Reference r;
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            CountOne(r.levels, luma.Row(y)[x]);
            // Each luma sample counts toward both the levels and the measure, since a YV12 pixel's
            // measured value is its luma.
            CountOne(r.measure, luma.Row(y)[x]);
            CountInRun(r.signature, 0, luma.Row(y)[x]);
          }
        }
        for (int y = 0; y < chroma_height; ++y) {
          for (int x = 0; x < chroma_width; ++x) {
            CountInRun(r.signature, 1, u.Row(y)[x]);
            CountInRun(r.signature, 2, v.Row(y)[x]);
          }
        }
        for (MeasureMode mode : kAllModes) {
          const FrameStatistics expected = LevelsOf(r, width, height, mode);
          FrameStatistics stats =
              LumaStatistics(luma.FirstRow(), pitch, width, height, mode, Set());
          AddChromaRuns(u.FirstRow(), u.pitch(), v.FirstRow(), v.pitch(), chroma_width,
                        chroma_height, stats, Set());
          ExpectSame(stats, expected, Describe(width, height, pitch, mode));
        }
      }
    }
  }
}

}  // namespace
