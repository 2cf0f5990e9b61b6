// Kernels for planes of 9- to 16-bit samples (two bytes each, least
// significant first): the portable kernels. Faster variants live under x86/,
// and kernels.h picks one set for the processor.
//
// Every kernel reads row y at src + y * src_pitch and writes row y at
// dst + y * dst_pitch, `width` samples each, and nothing else. A width or
// height <= 0 writes nothing.
#ifndef LEVELWISE_CORRECTION_DEEP_SAMPLES_H
#define LEVELWISE_CORRECTION_DEEP_SAMPLES_H

#include <cstddef>
#include <cstdint>

namespace correction {

// The 8-bit levels of samples: v >> shift, where shift is bits - 8; a sample
// above its depth's top code counts as level 255.
using NarrowKernel = void (*)(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst,
                              ptrdiff_t dst_pitch, int width, int height, int shift);

// Each sample through `table`, which has an entry for every code up to
// `top_code` and one more that may be read; a sample above the top code
// (which its depth cannot hold) is taken as the top code.
using MapSamplesKernel = void (*)(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst,
                                  ptrdiff_t dst_pitch, int width, int height, const uint16_t* table,
                                  uint16_t top_code);

void NarrowSamplesPortable(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst,
                           ptrdiff_t dst_pitch, int width, int height, int shift);
void MapSamplesPortable(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint16_t* table, uint16_t top_code);

}  // namespace correction

#endif
