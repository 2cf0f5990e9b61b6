#ifndef LEVELWISE_TESTS_CORRECTION_PLANE_BUFFER_H
#define LEVELWISE_TESTS_CORRECTION_PLANE_BUFFER_H

#include <cstddef>
#include <cstdint>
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

#endif
