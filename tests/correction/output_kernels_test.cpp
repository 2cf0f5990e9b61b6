/*
 * Checks the free functions MapPlane, MapRGB32 and CopyPlane, which take the table itself rather
 * than its data pointer. Each runs on a three-row source whose third row lies beyond the height,
 * into a destination preset to a marker byte. A table that inverts every byte makes a merely
 * copied byte show. ExpectUntouchedBeyond then demands that nothing past the width or the height
 * was written. Every test runs under six pairs of pitches that differ in width and in sign.
 */
#include "correction/output_kernels.h"

#include <cstdint>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "plane_buffer.h"

namespace {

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
  // A row's length in bytes, whatever way the rows run.
  const int pitch = static_cast<int>(dst.pitch() < 0 ? -dst.pitch() : dst.pitch());
  for (int y = 0; y < all_rows; ++y) {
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

  PlaneBuffer src_;
  PlaneBuffer dst_;
};

TEST_P(OutputKernelsTest, MapPlaneWritesWidthSamplesOfEachRow) {
  MapPlane(src_.FirstRow(), src_.pitch(), dst_.FirstRow(), dst_.pitch(), 5, kHeight,
           InvertingMap());
  EXPECT_EQ(dst_.RowBytes(0, 5), Inverted(src_.RowBytes(0, 5)));
  EXPECT_EQ(dst_.RowBytes(1, 5), Inverted(src_.RowBytes(1, 5)));
  ExpectUntouchedBeyond(dst_, 5, kHeight, kRows);
}

TEST_P(OutputKernelsTest, MapRGB32MapsColourAndCopiesAlpha) {
  MapRGB32(src_.FirstRow(), src_.pitch(), dst_.FirstRow(), dst_.pitch(), 3, kHeight,
           InvertingMap());
  EXPECT_EQ(dst_.RowBytes(0, 12),
            (std::vector<uint8_t>{255, 254, 253, 3, 251, 250, 249, 7, 247, 246, 245, 11}));
  EXPECT_EQ(dst_.RowBytes(1, 12),
            (std::vector<uint8_t>{155, 154, 153, 103, 55, 54, 53, 203, 5, 4, 3, 253}));
  ExpectUntouchedBeyond(dst_, 12, kHeight, kRows);
}

TEST_P(OutputKernelsTest, CopyPlaneCopiesRowBytesOfEachRow) {
  // CopyPlane's width counts bytes, so 12 covers each whole set row.
  CopyPlane(src_.FirstRow(), src_.pitch(), dst_.FirstRow(), dst_.pitch(), 12, kHeight);
  EXPECT_EQ(dst_.RowBytes(0, 12), src_.RowBytes(0, 12));
  EXPECT_EQ(dst_.RowBytes(1, 12), src_.RowBytes(1, 12));
  ExpectUntouchedBeyond(dst_, 12, kHeight, kRows);
}

TEST_P(OutputKernelsTest, EmptySizesWriteNothing) {
  // Zero or negative widths and heights, alone and together; none may write.
  const int sizes[][2] = {{0, 2}, {3, 0}, {-1, 2}, {3, -1}, {-4, -4}};
  for (const auto& size : sizes) {
    MapPlane(src_.FirstRow(), src_.pitch(), dst_.FirstRow(), dst_.pitch(), size[0], size[1],
             InvertingMap());
    MapRGB32(src_.FirstRow(), src_.pitch(), dst_.FirstRow(), dst_.pitch(), size[0], size[1],
             InvertingMap());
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
  // Two pixels span all 8 bytes, so colour and alpha bytes both match the source.
  MapRGB32(src.FirstRow(), src.pitch(), dst.FirstRow(), dst.pitch(), 2, 1, identity);
  EXPECT_EQ(dst.RowBytes(0, 8), src.RowBytes(0, 8));
}

}  // namespace
