// The x86-64 variants of the kernels, one source file per instruction set,
// each compiled with that set's flags (by its file-name suffix). Only a
// processor that reports the set may run them; kernels.cpp lists them.
#ifndef LEVELWISE_CORRECTION_X86_KERNELS_X86_H
#define LEVELWISE_CORRECTION_X86_KERNELS_X86_H

#include <cstddef>
#include <cstdint>

namespace correction::x86 {

void MapPlaneAVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                  int width, int height, const uint8_t* map);
void MapRGB32AVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                  int width, int height, const uint8_t* map);

void MapPlaneAVX512VBMI(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint8_t* map);
void MapRGB32AVX512VBMI(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint8_t* map);

}  // namespace correction::x86

#endif
