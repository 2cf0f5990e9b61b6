#include "correction/frame_statistics.h"

#include <array>
#include <cstdint>
#include <limits>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "correction/level_counting.h"
#include "plane_buffer.h"

using namespace correction;

namespace {

constexpr uint8_t kPadding = 0xEE;
constexpr MeasureMode kModes[] = {MeasureMode::Max, MeasureMode::Average, MeasureMode::Median};

struct Pixel {
  uint8_t b, g, r, a;
};

template <typename Array>
int64_t Total(const Array& counts) {
  return std::accumulate(counts.begin(), counts.end(), int64_t{0});
}

// Counts and folds a frame the way the RGB32 path does, from rows padded
// beyond 4 * width bytes.
FrameStatistics RGB32Statistics(const std::vector<Pixel>& pixels, int width, int height,
                                MeasureMode mode) {
  PlaneBuffer plane(4 * width + 8, height, kPadding);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Pixel& p = pixels[y * width + x];
      uint8_t* bytes = plane.Row(y) + 4 * x;
      bytes[0] = p.b;
      bytes[1] = p.g;
      bytes[2] = p.r;
      bytes[3] = p.a;
    }
  }
  RGB32Counts counts{};
  CountRGB32(plane.FirstRow(), plane.pitch(), width, height, counts);
  return FoldRGB32(counts, width, height, mode);
}

// A YV12 frame: luma of width x height, and chroma planes of width / 2 by
// height / 2 filled with single values.
FrameStatistics YV12Statistics(const std::vector<uint8_t>& luma, int width, int height,
                               uint8_t u_value, uint8_t v_value, MeasureMode mode) {
  PlaneBuffer y_plane(width + 3, height, kPadding);
  for (int y = 0; y < height; ++y) {
    y_plane.SetRow(y,
                   std::vector<uint8_t>(luma.begin() + y * width, luma.begin() + (y + 1) * width));
  }
  const int chroma_width = width / 2;
  const int chroma_height = height / 2;
  PlaneBuffer u_plane(chroma_width + 1, chroma_height + 1, kPadding);
  PlaneBuffer v_plane(chroma_width + 1, chroma_height + 1, kPadding);
  for (int y = 0; y < chroma_height; ++y) {
    u_plane.SetRow(y, std::vector<uint8_t>(chroma_width, u_value));
    v_plane.SetRow(y, std::vector<uint8_t>(chroma_width, v_value));
  }
  LevelCounts y_counts{}, u_counts{}, v_counts{};
  CountPlane(y_plane.FirstRow(), y_plane.pitch(), width, height, y_counts);
  CountPlane(u_plane.FirstRow(), u_plane.pitch(), chroma_width, chroma_height, u_counts);
  CountPlane(v_plane.FirstRow(), v_plane.pitch(), chroma_width, chroma_height, v_counts);
  return FoldYV12(y_counts, u_counts, v_counts, width, height, mode);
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

class RGB32LevelsTest : public testing::TestWithParam<RGB32Case> {};

TEST_P(RGB32LevelsTest, FindsBlackWhiteAndMeasuredLevels) {
  const RGB32Case& c = GetParam();
  for (MeasureMode mode : kModes) {
    ExpectLevels(RGB32Statistics(c.pixels, c.width, c.height, mode), mode, c.levels);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RGB32LevelsTest,
    testing::Values(
        RGB32Case{"SinglePixel", 1, 1, {{10, 20, 30, 0}}, {10, 30, 30, 30, 0}},
        RGB32Case{"TwoGreys", 2, 1, {{10, 10, 10, 0}, {200, 200, 200, 0}}, {10, 200, 200, 105, 10}},
        RGB32Case{"ThreeGreys",
                  3,
                  1,
                  {{10, 10, 10, 0}, {100, 100, 100, 0}, {200, 200, 200, 0}},
                  {10, 200, 200, 103, 10}},
        RGB32Case{
            "PureRed", 2, 2, std::vector<Pixel>(4, Pixel{0, 0, 255, 0}), {0, 255, 255, 255, 255}},
        RGB32Case{
            "OneGrey", 3, 2, std::vector<Pixel>(6, Pixel{77, 77, 77, 0}), {77, 77, 77, 77, 77}},
        // The A byte holds levels that no colour channel has.
        RGB32Case{
            "AlphaIgnored", 2, 1, {{50, 60, 70, 0}, {80, 90, 100, 255}}, {50, 100, 100, 85, 70}}),
    [](const testing::TestParamInfo<RGB32Case>& info) { return info.param.name; });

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

class YV12LevelsTest : public testing::TestWithParam<YV12Case> {};

// Chroma at the extremes must not move any level: it only feeds the signature.
TEST_P(YV12LevelsTest, FindsLevelsFromLumaAlone) {
  const YV12Case& c = GetParam();
  for (MeasureMode mode : kModes) {
    ExpectLevels(YV12Statistics(c.luma, c.width, c.height, 0, 255, mode), mode, c.levels);
    ExpectLevels(YV12Statistics(c.luma, c.width, c.height, 255, 0, mode), mode, c.levels);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, YV12LevelsTest,
    testing::Values(YV12Case{"FourLevels", 2, 2, {10, 20, 30, 40}, {10, 40, 40, 25, 20}},
                    YV12Case{"TwoPairs", 2, 2, {50, 50, 60, 60}, {50, 60, 60, 55, 50}},
                    YV12Case{"BlackAndWhite", 2, 2, {0, 255, 0, 255}, {0, 255, 255, 127, 0}},
                    YV12Case{"OneLevel", 3, 3, std::vector<uint8_t>(9, 9), {9, 9, 9, 9, 9}}),
    [](const testing::TestParamInfo<YV12Case>& info) { return info.param.name; });

TEST(FoldRGB32, SignatureHasBlueGreenRedRunsOfEightLevelBins) {
  const FrameStatistics stats =
      RGB32Statistics({{7, 8, 255, 0}, {0, 15, 248, 0}}, 2, 1, MeasureMode::Max);
  SceneSignature expected{};
  expected[0] = 2;        // blue 7 and 0
  expected[32 + 1] = 2;   // green 8 and 15
  expected[64 + 31] = 2;  // red 255 and 248
  EXPECT_EQ(stats.scene_signature, expected);
}

TEST(FoldRGB32, LevelHistogramAddsTheThreeChannels) {
  const FrameStatistics stats =
      RGB32Statistics({{7, 7, 9, 0}, {9, 1, 2, 0}}, 2, 1, MeasureMode::Max);
  EXPECT_EQ(stats.level_histogram[7], 2);
  EXPECT_EQ(stats.level_histogram[9], 2);
  EXPECT_EQ(stats.level_histogram[1], 1);
  EXPECT_EQ(stats.level_histogram[2], 1);
  EXPECT_EQ(stats.measure_histogram[9], 2);
  EXPECT_EQ(Total(stats.measure_histogram), 2);
}

TEST(FoldYV12, SignatureHasLumaUAndVRuns) {
  const FrameStatistics stats = YV12Statistics({0, 100, 200, 255}, 2, 2, 128, 16, MeasureMode::Max);
  SceneSignature expected{};
  expected[0] = 1;
  expected[12] = 1;
  expected[25] = 1;
  expected[31] = 1;
  expected[32 + 16] = 1;
  expected[64 + 2] = 1;
  EXPECT_EQ(stats.scene_signature, expected);
  EXPECT_EQ(stats.level_histogram, stats.measure_histogram);
}

TEST(FoldYV12, ChromaChangesOnlyTheSignature) {
  const std::vector<uint8_t> luma = {3, 90, 91, 250, 17, 17};
  const FrameStatistics a = YV12Statistics(luma, 3, 2, 10, 20, MeasureMode::Average);
  const FrameStatistics b = YV12Statistics(luma, 3, 2, 200, 100, MeasureMode::Average);
  EXPECT_EQ(a.level_histogram, b.level_histogram);
  EXPECT_EQ(a.measure_histogram, b.measure_histogram);
  EXPECT_EQ(a.black_point, b.black_point);
  EXPECT_EQ(a.white_point, b.white_point);
  EXPECT_EQ(a.measured_level, b.measured_level);
  EXPECT_NE(a.scene_signature, b.scene_signature);
}

// A deterministic spread of sample values over odd frame sizes.
std::vector<uint8_t> Samples(int count) {
  std::vector<uint8_t> samples(count);
  uint32_t state = 12345;
  for (uint8_t& sample : samples) {
    state = state * 1103515245u + 12345u;
    sample = static_cast<uint8_t>(state >> 24);
  }
  return samples;
}

TEST(FrameStatisticsInvariants, RGB32CountsAddUp) {
  const int width = 7, height = 5;
  const std::vector<uint8_t> bytes = Samples(4 * width * height);
  std::vector<Pixel> pixels;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
  }
  const FrameStatistics stats = RGB32Statistics(pixels, width, height, MeasureMode::Median);
  EXPECT_EQ(stats.pixel_count, 35);
  EXPECT_EQ(Total(stats.measure_histogram), 35);
  EXPECT_EQ(Total(stats.level_histogram), 3 * 35);
  EXPECT_EQ(Total(stats.scene_signature), 3 * 35);
  EXPECT_LE(0, stats.black_point);
  EXPECT_LE(stats.black_point, stats.white_point);
  EXPECT_LE(stats.white_point, 255);
}

// Odd sizes drop the last chroma column and row: 7 x 5 has 3 x 2 chroma.
TEST(FrameStatisticsInvariants, YV12CountsAddUpWithOddSizes) {
  const int width = 7, height = 5;
  const FrameStatistics stats =
      YV12Statistics(Samples(width * height), width, height, 1, 2, MeasureMode::Average);
  EXPECT_EQ(stats.pixel_count, 35);
  EXPECT_EQ(Total(stats.measure_histogram), 35);
  EXPECT_EQ(Total(stats.level_histogram), 35);
  EXPECT_EQ(Total(stats.scene_signature), 35 + 2 * 3 * 2);
  EXPECT_EQ(stats.scene_signature[32], 6);
  EXPECT_EQ(stats.scene_signature[64], 6);
}

TEST(EmptyFrames, HaveNoLevelsAndNoPixels) {
  const int sizes[][2] = {{0, 0}, {0, 5}, {5, 0}, {-2, -3}, {-4, 7}};
  for (const auto& size : sizes) {
    for (MeasureMode mode : kModes) {
      const FrameStatistics rgb = FoldRGB32(RGB32Counts{}, size[0], size[1], mode);
      const FrameStatistics yv12 =
          FoldYV12(LevelCounts{}, LevelCounts{}, LevelCounts{}, size[0], size[1], mode);
      for (const FrameStatistics& stats : {rgb, yv12}) {
        EXPECT_EQ(stats.pixel_count, 0);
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
  const Case cases[] = {
      {3840, 2160, 8294400},
      {65536, 32768, std::numeric_limits<int32_t>::min()},
      {65536, 65536, 0},
      {50000, 50000, -1794967296},
      {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldYV12({}, {}, {}, c.width, c.height, MeasureMode::Max).pixel_count, c.pixel_count)
        << c.width << " x " << c.height;
  }
}

// Frames too large to allocate here, given as the histograms they would have.
TEST(FindLevels, AverageIsTheTrueMeanAboveTheInt32SumLimit) {
  struct Case {
    int32_t pixel_count;
    std::vector<std::array<int32_t, 2>> counts;  // level, count
    int32_t average;
  };
  const Case cases[] = {
      {8421504, {{255, 8421504}}, 255},  // the largest exact 32-bit sum
      {8421505, {{255, 8421505}}, 255},  // one pixel past it
      {4096 * 2160, {{255, 4096 * 2160}}, 255},
      {4096 * 2160, {{200, 4096 * 1080}, {255, 4096 * 1080}}, 227},
      {7680 * 4320, {{1, 7680 * 4320 - 1}, {255, 1}}, 1},
  };
  for (const Case& c : cases) {
    FrameStatistics stats{};
    stats.pixel_count = c.pixel_count;
    for (const auto& [level, count] : c.counts) {
      stats.level_histogram[level] = count;
      stats.measure_histogram[level] = count;
    }
    FindLevels(stats, MeasureMode::Average);
    EXPECT_EQ(stats.measured_level, c.average) << c.pixel_count;
  }
}

// Records whose counts disagree with pixel_count still give a level that can
// index the target curve.
TEST(FindLevels, MeasuredLevelStaysInsideTheTableForInconsistentRecords) {
  struct Case {
    std::string name;
    MeasureMode mode;
    int32_t pixel_count;
    int32_t level;
    int32_t count;
    int32_t measured_level;
  };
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
    FrameStatistics stats{};
    stats.pixel_count = c.pixel_count;
    stats.measure_histogram[c.level] = c.count;
    FindLevels(stats, c.mode);
    EXPECT_EQ(stats.measured_level, c.measured_level) << c.name;
  }
}

TEST(FindLevels, UnknownModeMeasuresTheAverage) {
  const FrameStatistics stats =
      RGB32Statistics({{10, 10, 10, 0}, {200, 200, 200, 0}}, 2, 1, static_cast<MeasureMode>(7));
  EXPECT_EQ(stats.measured_level, 105);
}

}  // namespace
