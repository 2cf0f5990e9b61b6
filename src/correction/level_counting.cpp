#include "correction/level_counting.h"

#include <algorithm>

#include "correction/int32_arithmetic.h"

namespace {

// Counts handed in may already hold any value; wrapping keeps adding defined.
void CountLevel(LevelCounts& counts, uint8_t level) {
  counts[level] = WrappingAdd(counts[level], 1);
}

}  // namespace

void CountRGB32(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                RGB32Counts& counts) {
  if (width <= 0 || height <= 0) return;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* pixel = first_row + y * pitch;
    for (int x = 0; x < width; ++x, pixel += 4) {
      const uint8_t b = pixel[0];
      const uint8_t g = pixel[1];
      const uint8_t r = pixel[2];
      CountLevel(counts.blue, b);
      CountLevel(counts.green, g);
      CountLevel(counts.red, r);
      CountLevel(counts.measure, std::max({b, g, r}));
    }
  }
}

void CountPlane(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                LevelCounts& counts) {
  if (width <= 0 || height <= 0) return;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    for (int x = 0; x < width; ++x)
      CountLevel(counts, row[x]);
  }
}
