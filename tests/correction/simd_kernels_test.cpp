// Every SIMD byte-table kernel of the kernel table that this processor runs writes exactly what
// the portable kernel writes: random tables and frames, every width from 1 to
// 130 and some large ones, source and destination pitches that differ, and
// bottom-up (negative) pitches. Bytes beyond each row and rows beyond the
// height stay as they were.
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Variants, SimdKernels, testing::ValuesIn(SimdVariants()),
                         [](const auto& info) { return TestName(*info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SimdKernels);

}  // namespace
