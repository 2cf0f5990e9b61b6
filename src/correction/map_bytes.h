// Writing bytes through a 256-entry table: the portable kernels. Faster
// variants of the same kernels live under x86/, and kernels.h picks one set
// for the processor.
//
// Every kernel reads row y at src + y * src_pitch and writes row y at
// dst + y * dst_pitch, touching only the row's own bytes. A width or height
// <= 0 writes nothing. Source and destination rows must not overlap. `map`
// holds 256 entries; it is a plain pointer so that the SIMD files never
// instantiate a library template under their own instruction-set flags,
// where the linker could pick that copy for the rest of the program.
#ifndef LEVELWISE_CORRECTION_MAP_BYTES_H
#define LEVELWISE_CORRECTION_MAP_BYTES_H

#include <cstddef>
#include <cstdint>

namespace correction {

using MapKernel = void (*)(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst,
                           ptrdiff_t dst_pitch, int width, int height, const uint8_t* map);

// Plane kernels write each of `width` one-byte samples through `map`; RGB32
// kernels write B, G and R of `width` BGRA pixels through it and copy A.
void MapPlanePortable(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                      int width, int height, const uint8_t* map);
void MapRGB32Portable(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                      int width, int height, const uint8_t* map);

}  // namespace correction

#endif
