#ifndef LEVELWISE_CORRECTION_MAP_BYTES_H
#define LEVELWISE_CORRECTION_MAP_BYTES_H

#include <cstddef>
#include <cstdint>

// Table-lookup kernels, one version per instruction set: the portable one,
// and on x86-64 (LEVELWISE_X86_SIMD) versions for AVX2 and AVX-512 VBMI that
// only a processor reporting those may run. kernel_selection.h picks one;
// tests and benchmarks call each directly.
//
// Every kernel reads row y at src + y * src_pitch and writes row y at
// dst + y * dst_pitch, touching only the row's own bytes. A width or height
// <= 0 writes nothing. Source and destination rows must not overlap. `map`
// holds 256 entries; it is a plain pointer so that the SIMD files never
// instantiate a library template under their own instruction-set flags,
// where the linker could pick that copy for the rest of the program.
using MapKernel = void (*)(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst,
                           ptrdiff_t dst_pitch, int width, int height, const uint8_t* map);

// Plane kernels write each of `width` one-byte samples through `map`; RGB32
// kernels write B, G and R of `width` BGRA pixels through it and copy A.
void MapPlaneScalar(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                    int width, int height, const uint8_t* map);
void MapRGB32Scalar(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                    int width, int height, const uint8_t* map);

#if defined(LEVELWISE_X86_SIMD)
void MapPlaneAVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                  int width, int height, const uint8_t* map);
void MapRGB32AVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                  int width, int height, const uint8_t* map);
void MapPlaneAVX512VBMI(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint8_t* map);
void MapRGB32AVX512VBMI(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint8_t* map);
#endif

#endif
