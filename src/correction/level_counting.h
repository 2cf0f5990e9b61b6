#ifndef LEVELWISE_CORRECTION_LEVEL_COUNTING_H
#define LEVELWISE_CORRECTION_LEVEL_COUNTING_H

#include <cstddef>
#include <cstdint>

#include "correction/levels.h"

namespace correction {

// Working histograms of one RGB32 frame: one per colour channel, and one of
// each pixel's brightest channel.
struct RGB32Counts {
  LevelCounts blue;
  LevelCounts green;
  LevelCounts red;
  LevelCounts measure;
};

// Adds the B, G and R bytes of `height` rows of `width` BGRA pixels to
// `counts`; the A byte and anything past 4 * width bytes are never read.
// Rows start at first_row + y * pitch. A width or height <= 0 counts nothing.
void CountRGB32(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                RGB32Counts& counts);

// Adds `height` rows of `width` one-byte samples to `counts`.
void CountPlane(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                LevelCounts& counts);

}  // namespace correction

#endif
