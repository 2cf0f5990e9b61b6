// Every SIMD kernel of the kernel table that this processor runs gives
// exactly what the portable kernel gives.
//
// Byte tables: random tables and frames, every width from 1 to 130 and some
// large ones, source and destination pitches that differ, and bottom-up
// (negative) pitches. Bytes beyond each row and rows beyond the height stay
// as they were.
//
// Statistics: the same widths and pitches with every byte beyond the rows
// holding values that must not count, every combination of what a scan is
// asked for, the eight levels of crowded and empty bins, one level
// everywhere and every level in turn, and frames large enough that every
// digit of the carry-save counters carries many times over.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "correction/frame_statistics.h"
#include "correction/kernels.h"
#include "correction/levels.h"
#include "plane_buffer.h"

using namespace correction;

namespace {

constexpr uint8_t kUntouched = 0xC3;
constexpr int kHeight = 3;
constexpr int kRows = kHeight + 1;  // one row beyond the frame's height

// Every set in the kernel table but the portable one, which they are all
// compared with.
std::vector<const KernelSet*> SimdVariants() {
  std::vector<const KernelSet*> variants;
  for (const KernelSet& set : KernelSets().first(KernelSets().size() - 1))
    variants.push_back(&set);
  return variants;
}

std::string TestName(const KernelSet& set) {
  std::string name;
  for (const char* c = set.name; *c; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

std::vector<int> Widths() {
  std::vector<int> widths;
  for (int w = 1; w <= 130; ++w)
    widths.push_back(w);
  for (int w : {191, 255, 256, 257, 1000, 1920, 4099})
    widths.push_back(w);
  return widths;
}

struct Pitches {
  ptrdiff_t src;
  ptrdiff_t dst;
};

// Tight rows, padded rows of different widths, and bottom-up frames on
// either side or both.
std::vector<Pitches> PitchesFor(ptrdiff_t row_bytes) {
  return {{row_bytes, row_bytes},
          {row_bytes + 3, row_bytes + 69},
          {-(row_bytes + 1), row_bytes + 17},
          {row_bytes + 32, -(row_bytes + 9)},
          {-(row_bytes + 7), -row_bytes}};
}

ptrdiff_t Magnitude(ptrdiff_t pitch) {
  return pitch < 0 ? -pitch : pitch;
}

ByteMap RandomMap(std::mt19937& random) {
  ByteMap map{};
  for (uint8_t& entry : map)
    entry = static_cast<uint8_t>(random());
  return map;
}

PlaneBuffer RandomPlane(ptrdiff_t pitch, std::mt19937& random) {
  PlaneBuffer plane(pitch, kRows, 0);
  for (int y = 0; y < kRows; ++y) {
    for (ptrdiff_t x = 0; x < Magnitude(pitch); ++x)
      plane.Row(y)[x] = static_cast<uint8_t>(random());
  }
  return plane;
}

// Runs `kernel` and the portable one on the same source into destinations
// preset alike, and compares every byte of the destinations.
void ExpectSameAsPortable(MapKernel kernel, MapKernel portable, int width, ptrdiff_t row_bytes,
                          const Pitches& pitches, std::mt19937& random) {
  PlaneBuffer src = RandomPlane(pitches.src, random);
  PlaneBuffer expected(pitches.dst, kRows, kUntouched);
  PlaneBuffer actual(pitches.dst, kRows, kUntouched);
  const ByteMap map = RandomMap(random);
  portable(src.FirstRow(), src.pitch(), expected.FirstRow(), expected.pitch(), width, kHeight,
           map.data());
  kernel(src.FirstRow(), src.pitch(), actual.FirstRow(), actual.pitch(), width, kHeight,
         map.data());
  const size_t stride = static_cast<size_t>(Magnitude(pitches.dst));
  for (int y = 0; y < kRows; ++y) {
    ASSERT_EQ(actual.RowBytes(y, stride), expected.RowBytes(y, stride))
        << "width " << width << ", pitches " << pitches.src << " and " << pitches.dst << ", row "
        << y;
    const size_t written = y < kHeight ? static_cast<size_t>(row_bytes) : 0;
    for (size_t x = written; x < stride; ++x)
      ASSERT_EQ(actual.Row(y)[x], kUntouched)
          << "width " << width << ", row " << y << " byte " << x;
  }
}

class SimdKernels : public testing::TestWithParam<const KernelSet*> {
 protected:
  void SetUp() override {
    if (!GetParam()->runs_on(DetectCpuFeatures()))
      GTEST_SKIP() << "this processor lacks " << GetParam()->name;
  }
  std::mt19937 random_{2024};
};

TEST_P(SimdKernels, PlaneMatchesPortable) {
  for (int width : Widths()) {
    for (const Pitches& pitches : PitchesFor(width))
      ExpectSameAsPortable(GetParam()->map_plane, MapPlanePortable, width, width, pitches, random_);
  }
}

TEST_P(SimdKernels, RGB32MatchesPortable) {
  for (int width : Widths()) {
    const ptrdiff_t row_bytes = ptrdiff_t{width} * 4;
    for (const Pitches& pitches : PitchesFor(row_bytes))
      ExpectSameAsPortable(GetParam()->map_rgb32, MapRGB32Portable, width, row_bytes, pitches,
                           random_);
  }
}

// All 256 levels in order, so every entry of the table is looked up at
// every position that a vector has.
TEST_P(SimdKernels, EveryLevelFindsItsOwnEntry) {
  for (int shift = 0; shift < 4; ++shift) {
    const ByteMap map = RandomMap(random_);
    std::vector<uint8_t> src(1024);
    for (size_t i = 0; i < src.size(); ++i)
      src[i] = static_cast<uint8_t>(i + shift);
    std::vector<uint8_t> dst(src.size());
    GetParam()->map_plane(src.data(), 0, dst.data(), 0, static_cast<int>(src.size()), 1,
                          map.data());
    for (size_t i = 0; i < src.size(); ++i)
      ASSERT_EQ(dst[i], map[src[i]]) << "level " << int(src[i]);
    GetParam()->map_rgb32(src.data(), 0, dst.data(), 0, static_cast<int>(src.size() / 4), 1,
                          map.data());
    for (size_t i = 0; i < src.size(); ++i)
      ASSERT_EQ(dst[i], i % 4 == 3 ? src[i] : map[src[i]]) << "byte " << i;
  }
}

TEST_P(SimdKernels, EmptySizesWriteNothing) {
  PlaneBuffer src(64, 2, 1);
  PlaneBuffer dst(64, 2, kUntouched);
  const ByteMap map = RandomMap(random_);
  const int sizes[][2] = {{0, 2}, {3, 0}, {-1, 2}, {3, -1}};
  for (const auto& size : sizes) {
    GetParam()->map_plane(src.FirstRow(), 64, dst.FirstRow(), 64, size[0], size[1], map.data());
    GetParam()->map_rgb32(src.FirstRow(), 64, dst.FirstRow(), 64, size[0], size[1], map.data());
  }
  EXPECT_EQ(dst.RowBytes(0, 64), std::vector<uint8_t>(64, kUntouched));
  EXPECT_EQ(dst.RowBytes(1, 64), std::vector<uint8_t>(64, kUntouched));
}

// --- Statistics kernels.

// The needs a scan can be asked for, each combination.
constexpr unsigned kPlaneNeeds[] = {kScanBinsOnly, kScanRange, kScanSum, kScanRange | kScanSum};
constexpr unsigned kAllNeeds = kScanRange | kScanSum | kScanMeasureBins;

std::string Where(int width, int height, ptrdiff_t pitch, unsigned needs) {
  return "width " + std::to_string(width) + ", height " + std::to_string(height) + ", pitch " +
         std::to_string(pitch) + ", needs " + std::to_string(needs);
}

std::vector<uint32_t> Bins(const uint32_t (&bins)[kBinCount]) {
  return std::vector<uint32_t>(std::begin(bins), std::end(bins));
}

void ExpectSamePlaneScan(const PlaneScan& actual, const PlaneScan& expected, unsigned needs,
                         const std::string& where) {
  EXPECT_EQ(Bins(actual.bins), Bins(expected.bins)) << where;
  if (needs & kScanRange) {
    EXPECT_EQ(actual.low, expected.low) << where;
    EXPECT_EQ(actual.high, expected.high) << where;
  }
  if (needs & kScanSum) {
    EXPECT_EQ(actual.sum, expected.sum) << where;
  }
}

void ExpectSameRGB32Scan(const RGB32Scan& actual, const RGB32Scan& expected, unsigned needs,
                         const std::string& where) {
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(Bins(actual.channel_bins[c]), Bins(expected.channel_bins[c]))
        << where << ", channel " << c;
  }
  if (needs & kScanMeasureBins) {
    EXPECT_EQ(Bins(actual.measure_bins), Bins(expected.measure_bins)) << where;
  }
  if (needs & kScanRange) {
    EXPECT_EQ(actual.low, expected.low) << where;
    EXPECT_EQ(actual.high, expected.high) << where;
  }
  if (needs & kScanSum) {
    EXPECT_EQ(actual.measure_sum, expected.measure_sum) << where;
  }
}

using Levels8 = std::vector<uint32_t>;

Levels8 BinLevels(BinLevelsKernel kernel, const uint8_t* first_row, ptrdiff_t pitch, int width,
                  int height, int bin) {
  Levels8 levels(kLevelsPerBin, 0);
  kernel(first_row, pitch, width, height, bin, levels.data());
  return levels;
}

// Compares the scans of one frame under every needs, the eight levels of the
// bins of a few of its samples and of the first and last bins, and the
// frame's statistics in every mode.
class StatisticsCheck {
 public:
  StatisticsCheck(const KernelSet& set, const KernelSet& portable)
      : set_(set), portable_(portable) {}

  void Plane(const uint8_t* first_row, ptrdiff_t pitch, int width, int height) const {
    const Frame frame{first_row, pitch, width, height};
    for (unsigned needs : kPlaneNeeds) {
      CompareScans<PlaneScan>(set_.scan_plane, portable_.scan_plane, frame, needs,
                              ExpectSamePlaneScan);
    }
    CompareBinLevels(set_.plane_bin_levels, portable_.plane_bin_levels, frame, 0);
    CompareStatistics(LumaStatistics, frame);
  }

  void RGB32(const uint8_t* first_row, ptrdiff_t pitch, int width, int height) const {
    const Frame frame{first_row, pitch, width, height};
    for (unsigned needs = 0; needs <= kAllNeeds; ++needs) {
      CompareScans<RGB32Scan>(set_.scan_rgb32, portable_.scan_rgb32, frame, needs,
                              ExpectSameRGB32Scan);
    }
    CompareBinLevels(set_.rgb32_bin_levels, portable_.rgb32_bin_levels, frame, 2);
    CompareStatistics(RGB32Statistics, frame);
  }

 private:
  static constexpr MeasureMode kModes[] = {MeasureMode::Max, MeasureMode::Average,
                                           MeasureMode::Median};

  struct Frame {
    const uint8_t* first_row;
    ptrdiff_t pitch;
    int width;
    int height;
    std::string Where(unsigned needs) const { return ::Where(width, height, pitch, needs); }
  };

  template <class Scan, class Kernel, class ExpectSame>
  static void CompareScans(Kernel kernel, Kernel portable, const Frame& f, unsigned needs,
                           ExpectSame expect_same) {
    Scan actual{};
    Scan expected{};
    kernel(f.first_row, f.pitch, f.width, f.height, needs, &actual);
    portable(f.first_row, f.pitch, f.width, f.height, needs, &expected);
    expect_same(actual, expected, needs, f.Where(needs));
  }

  // The first and last bins, and the bin of the frame's first byte at
  // `offset`, which holds samples.
  static void CompareBinLevels(BinLevelsKernel kernel, BinLevelsKernel portable, const Frame& f,
                               int offset) {
    const uint8_t sample = f.width > 0 && f.height > 0 ? f.first_row[offset] : 0;
    for (int bin : {0, sample >> 3, 31}) {
      EXPECT_EQ(BinLevels(kernel, f.first_row, f.pitch, f.width, f.height, bin),
                BinLevels(portable, f.first_row, f.pitch, f.width, f.height, bin))
          << f.Where(0) << ", bin " << bin;
    }
  }

  template <class Statistics>
  void CompareStatistics(Statistics statistics, const Frame& f) const {
    for (MeasureMode mode : kModes) {
      const FrameStatistics actual =
          statistics(f.first_row, f.pitch, f.width, f.height, mode, set_);
      const FrameStatistics expected =
          statistics(f.first_row, f.pitch, f.width, f.height, mode, portable_);
      ExpectSameStatistics(actual, expected, f.Where(0));
    }
  }

  static void ExpectSameStatistics(const FrameStatistics& actual, const FrameStatistics& expected,
                                   const std::string& where) {
    EXPECT_EQ(actual.black_point, expected.black_point) << where;
    EXPECT_EQ(actual.white_point, expected.white_point) << where;
    EXPECT_EQ(actual.measured_level, expected.measured_level) << where;
    EXPECT_EQ(actual.scene_signature, expected.scene_signature) << where;
  }

  const KernelSet& set_;
  const KernelSet& portable_;
};

TEST_P(SimdKernels, PlaneStatisticsMatchPortable) {
  const StatisticsCheck check(*GetParam(), KernelSets().back());
  for (int width : Widths()) {
    for (const Pitches& pitches : PitchesFor(width)) {
      PlaneBuffer plane = RandomPlane(pitches.src, random_);
      check.Plane(plane.FirstRow(), plane.pitch(), width, kHeight);
      if (HasFailure()) return;
    }
  }
}

TEST_P(SimdKernels, RGB32StatisticsMatchPortable) {
  const StatisticsCheck check(*GetParam(), KernelSets().back());
  for (int width : Widths()) {
    for (const Pitches& pitches : PitchesFor(ptrdiff_t{width} * 4)) {
      PlaneBuffer plane = RandomPlane(pitches.src, random_);
      check.RGB32(plane.FirstRow(), plane.pitch(), width, kHeight);
      if (HasFailure()) return;
    }
  }
}

// One level everywhere (every sample in one bin and at one level, the lanes
// of every vector alike), and every level in turn along rows.
TEST_P(SimdKernels, OneLevelEverywhereAndEveryLevelInTurn) {
  const StatisticsCheck check(*GetParam(), KernelSets().back());
  for (int level : {0, 7, 8, 128, 255}) {
    PlaneBuffer plane(1000, kRows, static_cast<uint8_t>(level));
    check.Plane(plane.FirstRow(), plane.pitch(), 1000, kHeight);
    check.RGB32(plane.FirstRow(), plane.pitch(), 250, kHeight);
  }
  PlaneBuffer ramp(4 * 256 + 64, kRows, 0);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < 4 * 256 + 64; ++x)
      ramp.Row(y)[x] = static_cast<uint8_t>(x / 4 + y + x % 4);
  }
  for (int width : {256, 259, 300}) {
    check.Plane(ramp.FirstRow(), ramp.pitch(), 4 * width, kHeight);
    check.RGB32(ramp.FirstRow(), ramp.pitch(), width, kHeight);
  }
}

// 2.3 million samples of one level put about 144,000 into each lane of the
// same bin, so that every digit of the counters carries over many times,
// and counts pass 2^16 and 2^17; then noise over a narrow band of levels.
TEST_P(SimdKernels, LargeFramesCountEverySample) {
  const StatisticsCheck check(*GetParam(), KernelSets().back());
  const int width = 1921;
  const int height = 1200;
  PlaneBuffer flat(width * 4 + 12, height, 200);
  check.Plane(flat.FirstRow(), flat.pitch(), width, height);
  check.RGB32(flat.FirstRow(), flat.pitch(), width, height);
  PlaneBuffer narrow(-(width * 4 + 12), height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * 4 + 12; ++x)
      narrow.Row(y)[x] = static_cast<uint8_t>(96 + random_() % 24);
  }
  check.Plane(narrow.FirstRow(), narrow.pitch(), width, height);
  check.RGB32(narrow.FirstRow(), narrow.pitch(), width, height);
}

// Sizes without pixels read nothing (the rows are null) and count nothing.
TEST_P(SimdKernels, EmptySizesCountNothing) {
  const int sizes[][2] = {{0, 2}, {3, 0}, {-1, 2}, {3, -1}};
  for (const auto& size : sizes) {
    for (unsigned needs = 0; needs <= kAllNeeds; ++needs) {
      PlaneScan plane{};
      plane.bins[3] = 9;
      GetParam()->scan_plane(nullptr, 64, size[0], size[1], needs, &plane);
      EXPECT_EQ(std::count(std::begin(plane.bins), std::end(plane.bins), 0u), kBinCount);
      RGB32Scan rgb{};
      rgb.channel_bins[1][3] = 9;
      GetParam()->scan_rgb32(nullptr, 64, size[0], size[1], needs, &rgb);
      EXPECT_EQ(std::count(std::begin(rgb.channel_bins[1]), std::end(rgb.channel_bins[1]), 0u),
                kBinCount);
      if (needs & kScanRange) {
        EXPECT_EQ(plane.low, kLevelCount);
        EXPECT_EQ(plane.high, -1);
        EXPECT_EQ(rgb.low, kLevelCount);
        EXPECT_EQ(rgb.high, -1);
      }
    }
    EXPECT_EQ(BinLevels(GetParam()->plane_bin_levels, nullptr, 64, size[0], size[1], 4),
              Levels8(kLevelsPerBin, 0));
    EXPECT_EQ(BinLevels(GetParam()->rgb32_bin_levels, nullptr, 64, size[0], size[1], 4),
              Levels8(kLevelsPerBin, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, SimdKernels, testing::ValuesIn(SimdVariants()),
                         [](const auto& info) { return TestName(*info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SimdKernels);

}  // namespace
