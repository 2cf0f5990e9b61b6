// The tables a corrected frame of 9- to 16-bit samples is written through:
// the same correction as the 8-bit level and chroma maps, at full precision.
// With s = 2^(bits - 8), every setting keeps its 8-bit meaning: level L is
// the codes L * s to L * s + s - 1, so the output stays within the codes of
// levels min to max, and full range reaches the top code.
#ifndef LEVELWISE_CORRECTION_SAMPLE_TABLES_H
#define LEVELWISE_CORRECTION_SAMPLE_TABLES_H

#include <array>
#include <cstdint>

namespace correction {

// One entry per code of the deepest samples; a table of `bits` uses the
// first 2^bits. One entry more is there to be read: vector kernels fetch
// two entries at a time and keep the first.
using SampleTable = std::array<uint16_t, (1 << 16) + 1>;

// Entry v: d = v - black_point_used * s, t = d * gain + min * s + 0.5 (three
// double operations in this order), truncated, then limited to min * s
// below and max * s + s - 1 above (the lower limit first), and to the
// codes a sample of `bits` holds.
void BuildLevelTable(int bits, int32_t black_point_used, double gain, int32_t min, int32_t max,
                     SampleTable& table);

// Entry c: (c - 128 * s) * gain + 128 * s, truncated and limited to the
// codes a sample of `bits` holds.
void BuildChromaTable(int bits, double gain, SampleTable& table);

}  // namespace correction

#endif
