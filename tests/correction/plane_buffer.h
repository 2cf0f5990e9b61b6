#ifndef LEVELWISE_TESTS_CORRECTION_PLANE_BUFFER_H
#define LEVELWISE_TESTS_CORRECTION_PLANE_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// A plane of `rows` rows, `pitch` bytes apart, every byte preset to `fill`.
// With a negative pitch the first row lies at the end of the allocation, as
// with bottom-up frames. The bytes live on the heap so that any access past
// the plane is caught by the address sanitizer.
class PlaneBuffer {
 public:
  PlaneBuffer(ptrdiff_t pitch, int rows, uint8_t fill)
      : pitch_(pitch), bytes_(static_cast<size_t>(Magnitude(pitch) * rows), fill) {}

  uint8_t* FirstRow() {
    if (pitch_ >= 0) return bytes_.data();
    return bytes_.data() + bytes_.size() - Magnitude(pitch_);
  }
  uint8_t* Row(int y) { return FirstRow() + y * pitch_; }
  ptrdiff_t pitch() const { return pitch_; }

  // Copies `values` into the start of row y.
  void SetRow(int y, const std::vector<uint8_t>& values) {
    uint8_t* row = Row(y);
    for (size_t i = 0; i < values.size(); ++i)
      row[i] = values[i];
  }

  std::vector<uint8_t> RowBytes(int y, size_t count) {
    return std::vector<uint8_t>(Row(y), Row(y) + count);
  }

 private:
  static ptrdiff_t Magnitude(ptrdiff_t pitch) { return pitch < 0 ? -pitch : pitch; }

  ptrdiff_t pitch_;
  std::vector<uint8_t> bytes_;
};

// The levels a random plane draws from: `count` of them from `first`.
struct LevelSpread {
  int first = 0;
  int count = 256;
};

// Runs of 1 to 24 equal bytes, or noise, down the whole buffer, padding
// included, so bytes that must not count hold values too.
inline PlaneBuffer RunsPlane(ptrdiff_t pitch, int rows, std::mt19937& random,
                             LevelSpread spread = {}) {
  PlaneBuffer plane(pitch, rows, 0);
  const ptrdiff_t stride = pitch < 0 ? -pitch : pitch;
  uint8_t value = 0;
  int run = 0;
  for (int y = 0; y < rows; ++y) {
    for (ptrdiff_t x = 0; x < stride; ++x) {
      if (run == 0) {
        value = static_cast<uint8_t>(spread.first + static_cast<int>(random() % spread.count));
        run = random() % 2 ? 1 + static_cast<int>(random() % 24) : 1;
      }
      plane.Row(y)[x] = value;
      --run;
    }
  }
  return plane;
}

#endif
