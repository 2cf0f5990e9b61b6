#ifndef LEVELWISE_CORRECTION_LEVELS_H
#define LEVELWISE_CORRECTION_LEVELS_H

#include <array>
#include <cstdint>

namespace correction {

// Samples are 8-bit, so every per-level table has one entry per byte value.
inline constexpr int kLevelCount = 256;
// Three runs of 32 coarse bins (one per channel or plane), eight levels each.
inline constexpr int kSignatureBins = 96;

using LevelCounts = std::array<int32_t, kLevelCount>;
using SceneSignature = std::array<int32_t, kSignatureBins>;
using TargetCurve = std::array<int32_t, kLevelCount>;
using ByteMap = std::array<uint8_t, kLevelCount>;

}  // namespace correction

#endif
