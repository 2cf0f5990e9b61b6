/*
 * Checks the 256-entry tables that BuildLevelMap and BuildChromaMap build, first against worked
 * values and then against bounds, and checks the byte-table kernels of the set SelectedKernels()
 * returns. Each parameterised case carries runs of entries with their expected bytes. The kernel
 * tests map through a table that inverts every byte, into a destination preset to a marker byte,
 * under pitches of either sign, so any copied byte or stray write shows.
 */
#include "correction/level_map.h"

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "correction/kernels.h"
#include "correction/level_map.h"
#include "plane_buffer.h"

using namespace correction;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// Entries first..last all hold `value`.
struct EntryRun {
  int first;
  int last;
  uint8_t value;
};

// Entries that no run names are left unchecked, so a case pins only the entries that show its
// point.
void ExpectRuns(const ByteMap& map, const std::vector<EntryRun>& runs) {
  for (const EntryRun& run : runs) {
    for (int v = run.first; v <= run.last; ++v) {
      EXPECT_EQ(int(map[v]), int(run.value)) << "entry " << v;
    }
  }
}

// Every entry holds its own level.
std::vector<EntryRun> Identity() {
  std::vector<EntryRun> runs;
  for (int v = 0; v < kLevelCount; ++v)
    runs.push_back({v, v, static_cast<uint8_t>(v)});
  return runs;
}

struct LevelMapCase {
  std::string name;
  int32_t black_point_used;
  double gain;
  int32_t min;
  int32_t max;
  std::vector<EntryRun> runs;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LevelMapCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelMapTest : public testing::TestWithParam<LevelMapCase> {};

TEST_P(LevelMapTest, MapsEachLevel) {
  const LevelMapCase& c = GetParam();
  // The expected runs imply that entry v takes min + (v - black_point_used) * gain + 0.5,
  // truncated toward zero. A result below min takes min; otherwise one above max takes max;
  // otherwise only its low byte is kept. MinAboveMax: entry 49 gives 199.5, so 199, which is below
  // 200 and becomes 200. Entry 50 gives 200, which is not below min but is above max, so it
  // becomes 100.
  ExpectRuns(BuildLevelMap(c.black_point_used, c.gain, c.min, c.max), c.runs);
}

// Stretch: entry 19 gives 3 * 1.2 + 0.5 = 4.1, so 4. Entry 229 gives 256.1, so 256, which is held
// at max 255; with max 300 it keeps its low byte 0. Entry 255 gives 287, whose low byte is 31. In
// MinAtInt32Min entry 0 gives -2147483647, whose low byte is 1.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, LevelMapTest,
    testing::Values(LevelMapCase{"IdentityForUnitGainOverTheFullRange", 0, 1.0, 0, 255, Identity()},
                    LevelMapCase{"Stretch",
                                 16,
                                 1.2,
                                 0,
                                 255,
                                 {{0, 0, 0},
                                  {15, 15, 0},
                                  {16, 16, 0},
                                  {17, 17, 1},
                                  {18, 18, 2},
                                  {19, 19, 4},
                                  {100, 100, 101},
                                  {228, 228, 254},
                                  {229, 229, 255},
                                  {255, 255, 255}}},
                    LevelMapCase{"HalvesGoUp", 0, 0.5, 16, 235, {{1, 2, 17}, {3, 3, 18}}},
                    LevelMapCase{"UpperLimit", 16, 1.2, 16, 235, {{0, 16, 16}, {200, 255, 235}}},
                    LevelMapCase{"MaxAbove255KeepsLowBits",
                                 16,
                                 1.2,
                                 0,
                                 300,
                                 {{228, 228, 254}, {229, 229, 0}, {255, 255, 31}}},
                    // Truncation toward zero lifts -9.5 to -9, above min.
                    LevelMapCase{"NegativeMinKeepsLowBits",
                                 0,
                                 1.0,
                                 -10,
                                 255,
                                 {{0, 0, 247}, {5, 5, 252}, {10, 10, 0}, {255, 255, 245}}},
                    LevelMapCase{"MinAboveMax", 50, 1.0, 200, 100, {{0, 49, 200}, {50, 255, 100}}}),
    [](const testing::TestParamInfo<LevelMapCase>& info) { return info.param.name; });

// Values that cannot be converted to int32 take the lower limit, however
// large they are; the black point's distance wraps as 32 bits.
INSTANTIATE_TEST_SUITE_P(
    UnconvertibleValues, LevelMapTest,
    testing::Values(
        LevelMapCase{"NaNGain", 16, kNaN, 16, 235, {{0, 255, 16}}},
        LevelMapCase{"InfiniteGain", 16, kInf, 16, 235, {{0, 255, 16}}},
        LevelMapCase{"NegativeInfiniteGain", 16, -kInf, 16, 235, {{0, 255, 16}}},
        LevelMapCase{"HugeGain", 0, 1e10, 0, 255, {{0, 255, 0}}},
        LevelMapCase{"BlackPointAtInt32Min", kInt32Min, 1.0, 0, 255, {{0, 255, 0}}},
        LevelMapCase{"BlackPointAtInt32Max", kInt32Max, -1.0, 0, 255, {{0, 255, 255}}},
        LevelMapCase{
            "MinAtInt32Min", 0, 1.0, kInt32Min, kInt32Max, {{0, 0, 1}, {1, 1, 2}, {255, 255, 0}}}),
    [](const testing::TestParamInfo<LevelMapCase>& info) { return info.param.name; });

// In each listed case, min is at most max, and one case has a negative gain. The black point's
// distance is zero, so its entry is min + 0.5 truncated, which is min.
TEST(LevelMap, BlackPointMapsToMinAndEntriesStayWithinLimits) {
  struct Case {
    int32_t black_point_used;
    double gain;
    int32_t min;
    int32_t max;
  };
  const Case cases[] = {{16, 1.2, 0, 255}, {0, 3.7, 16, 235},  {200, 0.3, 10, 20},
                        {255, 9.0, 0, 0},  {90, -2.0, 40, 90}, {128, 1.0, 255, 255}};
  for (const Case& c : cases) {
    const ByteMap map = BuildLevelMap(c.black_point_used, c.gain, c.min, c.max);
    EXPECT_EQ(map[c.black_point_used], c.min);
    for (uint8_t entry : map) {
      EXPECT_GE(entry, c.min);
      EXPECT_LE(entry, c.max);
    }
  }
}

struct ChromaCase {
  std::string name;
  double gain;
  std::vector<EntryRun> runs;
};

void PrintTo(const ChromaCase& c, std::ostream* os) {
  *os << c.name;
}

class ChromaMapTest : public testing::TestWithParam<ChromaCase> {};

TEST_P(ChromaMapTest, ScalesTheDistanceFromNeutral) {
  const ChromaCase& c = GetParam();
  // The expected runs imply 128 + (v - 128) * gain with its fraction dropped, held within 0 to
  // 255. A result that cannot be converted gives 0. Reduce: entry 0 gives 128 - 102.4 = 25.6, so
  // 25; entry 129 gives 128.8, so 128.
  ExpectRuns(BuildChromaMap(c.gain), c.runs);
}

// Boost: entry 200 gives 128 + 72 * 1.2 = 214.4, so 214. An infinite gain makes even 128's zero
// distance NaN, hence 0 throughout. HugeGain keeps 128, while every other entry gives 0, not 255.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, ChromaMapTest,
    testing::Values(
        ChromaCase{"IdentityForUnitGain", 1.0, Identity()},
        ChromaCase{"Boost",
                   1.2,
                   {{0, 0, 0},
                    {100, 100, 94},
                    {127, 127, 126},
                    {128, 128, 128},
                    {129, 129, 129},
                    {200, 200, 214},
                    {234, 234, 255},
                    {255, 255, 255}}},
        ChromaCase{"Reduce", 0.8, {{0, 0, 25}, {127, 127, 127}, {129, 129, 128}, {255, 255, 229}}},
        ChromaCase{"NaNGain", kNaN, {{0, 255, 0}}}, ChromaCase{"InfiniteGain", kInf, {{0, 255, 0}}},
        ChromaCase{"NegativeInfiniteGain", -kInf, {{0, 255, 0}}},
        ChromaCase{"HugeGain", 1e300, {{0, 127, 0}, {128, 128, 128}, {129, 255, 0}}}),
    [](const testing::TestParamInfo<ChromaCase>& info) { return info.param.name; });

TEST(ChromaMap, NeutralStaysNeutralForEveryFiniteGain) {
  for (double gain :
       {0.0, -0.0, 1e-300, -1.0, 7.5, 1e300, -1e300, std::numeric_limits<double>::max()}) {
    // Zero times any finite gain is zero, the largest double and -0.0 included.
    EXPECT_EQ(int(BuildChromaMap(gain)[128]), 128) << gain;
  }
}

}  // namespace

namespace {

// The source's unset bytes hold kSourcePadding, and every destination byte starts as kUntouched.
constexpr uint8_t kSourcePadding = 0x11;
constexpr uint8_t kUntouched = 0xEE;

// Sends v to 255 - v, which differs from v for every byte, so a byte that was
// copied instead of mapped always shows.
ByteMap InvertingMap() {
  ByteMap map{};
  for (int v = 0; v < kLevelCount; ++v)
    map[v] = static_cast<uint8_t>(255 - v);
  return map;
}

std::vector<uint8_t> Inverted(std::vector<uint8_t> bytes) {
  for (uint8_t& b : bytes)
    b = static_cast<uint8_t>(255 - b);
  return bytes;
}

// Every byte of the destination plane from `used` on, within each row, and
// every row from `rows` on, must be as the destination was handed over.
void ExpectUntouchedBeyond(PlaneBuffer& dst, int used, int rows, int all_rows) {
  const int pitch = static_cast<int>(dst.pitch() < 0 ? -dst.pitch() : dst.pitch());
  for (int y = 0; y < all_rows; ++y) {
    // Rows inside the height are checked from byte `used` on; rows beyond it are checked from byte
    // 0.
    for (int x = (y < rows ? used : 0); x < pitch; ++x) {
      EXPECT_EQ(dst.Row(y)[x], kUntouched) << "row " << y << " byte " << x;
    }
  }
}

// Source and destination pitches in each combination of direction and width.
struct Pitches {
  ptrdiff_t src;
  ptrdiff_t dst;
};

void PrintTo(const Pitches& p, std::ostream* os) {
  *os << p.src << " to " << p.dst;
}

// Source row 2 lies outside kHeight, so a kernel that runs one row too far writes into destination
// row 2, which must stay kUntouched.
class OutputKernelsTest : public testing::TestWithParam<Pitches> {
 protected:
  static constexpr int kRows = 3;
  static constexpr int kHeight = 2;

  OutputKernelsTest()
      : src_(GetParam().src, kRows, kSourcePadding), dst_(GetParam().dst, kRows, kUntouched) {
    src_.SetRow(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    src_.SetRow(1, {100, 101, 102, 103, 200, 201, 202, 203, 250, 251, 252, 253});
    src_.SetRow(2, std::vector<uint8_t>(12, 77));  // beyond the frame's height
  }

  // Through the byte-table kernels of the set that a filter made on this
  // processor writes its planes with.
  void MapPlane(int width, int height, const ByteMap& map) {
    kernels_.map_plane(src_.FirstRow(), src_.pitch(), dst_.FirstRow(), dst_.pitch(), width, height,
                       map.data());
  }
  void MapRGB32(int width, int height, const ByteMap& map) {
    kernels_.map_rgb32(src_.FirstRow(), src_.pitch(), dst_.FirstRow(), dst_.pitch(), width, height,
                       map.data());
  }

  const KernelSet& kernels_ = SelectedKernels();
  PlaneBuffer src_;
  PlaneBuffer dst_;
};

TEST_P(OutputKernelsTest, MapPlaneWritesWidthSamplesOfEachRow) {
  MapPlane(5, kHeight, InvertingMap());
  EXPECT_EQ(dst_.RowBytes(0, 5), Inverted(src_.RowBytes(0, 5)));
  EXPECT_EQ(dst_.RowBytes(1, 5), Inverted(src_.RowBytes(1, 5)));
  ExpectUntouchedBeyond(dst_, 5, kHeight, kRows);
}

TEST_P(OutputKernelsTest, MapRGB32MapsColourAndCopiesAlpha) {
  MapRGB32(3, kHeight, InvertingMap());
  // Three pixels of four bytes: bytes 0 to 2 of each pixel are inverted and byte 3 is copied, so
  // 100, 101, 102, 103 become 155, 154, 153, 103.
  EXPECT_EQ(dst_.RowBytes(0, 12),
            (std::vector<uint8_t>{255, 254, 253, 3, 251, 250, 249, 7, 247, 246, 245, 11}));
  EXPECT_EQ(dst_.RowBytes(1, 12),
            (std::vector<uint8_t>{155, 154, 153, 103, 55, 54, 53, 203, 5, 4, 3, 253}));
  ExpectUntouchedBeyond(dst_, 12, kHeight, kRows);
}

TEST_P(OutputKernelsTest, CopyPlaneCopiesRowBytesOfEachRow) {
  CopyPlane(src_.FirstRow(), src_.pitch(), dst_.FirstRow(), dst_.pitch(), 12, kHeight);
  EXPECT_EQ(dst_.RowBytes(0, 12), src_.RowBytes(0, 12));
  EXPECT_EQ(dst_.RowBytes(1, 12), src_.RowBytes(1, 12));
  ExpectUntouchedBeyond(dst_, 12, kHeight, kRows);
}

TEST_P(OutputKernelsTest, EmptySizesWriteNothing) {
  const int sizes[][2] = {{0, 2}, {3, 0}, {-1, 2}, {3, -1}, {-4, -4}};
  for (const auto& size : sizes) {
    MapPlane(size[0], size[1], InvertingMap());
    MapRGB32(size[0], size[1], InvertingMap());
    CopyPlane(src_.FirstRow(), src_.pitch(), dst_.FirstRow(), dst_.pitch(), size[0], size[1]);
  }
  // A `used` and `rows` of 0 demand that every byte of all three rows be unchanged.
  ExpectUntouchedBeyond(dst_, 0, 0, kRows);
}

// Negative pitches put the first row at the buffer's end. In {24, 13} the destination row has one
// byte past the 12 written.
INSTANTIATE_TEST_SUITE_P(DifferingPitches, OutputKernelsTest,
                         testing::Values(Pitches{12, 12}, Pitches{16, 20}, Pitches{24, 13},
                                         Pitches{-16, 20}, Pitches{16, -20}, Pitches{-12, -64}));

TEST(MapRGB32, IdentityMapReproducesTheSource) {
  PlaneBuffer src(8, 1, 0);
  src.SetRow(0, {9, 8, 7, 6, 5, 4, 3, 2});
  PlaneBuffer dst(8, 1, kUntouched);
  ByteMap identity{};
  for (int v = 0; v < kLevelCount; ++v)
    identity[v] = static_cast<uint8_t>(v);
  // Two pixels span all 8 bytes, so with the identity table the mapped colour bytes and the copied
  // alpha bytes both equal the source.
  SelectedKernels().map_rgb32(src.FirstRow(), src.pitch(), dst.FirstRow(), dst.pitch(), 2, 1,
                              identity.data());
  EXPECT_EQ(dst.RowBytes(0, 8), src.RowBytes(0, 8));
}

}  // namespace
