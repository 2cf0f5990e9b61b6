// The x86-64 variants of the kernels, one source file per instruction set,
// each compiled with that set's flags (by its file-name suffix). Only a
// processor that reports the set may run them; kernels.cpp lists them.
#ifndef LEVELWISE_CORRECTION_X86_KERNELS_X86_H
#define LEVELWISE_CORRECTION_X86_KERNELS_X86_H

#include <cstddef>
#include <cstdint>

#include "correction/statistics_kernels.h"

namespace correction::x86 {

void MapPlaneAVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                  int width, int height, const uint8_t* map);
void MapRGB32AVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                  int width, int height, const uint8_t* map);

void MapPlaneAVX512VBMI(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint8_t* map);
void MapRGB32AVX512VBMI(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint8_t* map);

// Statistics kernels (statistics_kernels.h), with AVX2 and POPCNT.
void ScanPlaneAVX2(const uint8_t* first_row, ptrdiff_t pitch, int width, int height, unsigned needs,
                   PlaneScan* scan);
void ScanRGB32AVX2(const uint8_t* first_row, ptrdiff_t pitch, int width, int height, unsigned needs,
                   RGB32Scan* scan);
void CountBinLevelsPlaneAVX2(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                             int bin, uint32_t* levels);
void CountBinLevelsRGB32AVX2(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                             int bin, uint32_t* levels);

// The same with AVX-512 F, BW and VL and POPCNT.
void ScanPlaneAVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                       unsigned needs, PlaneScan* scan);
void ScanRGB32AVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                       unsigned needs, RGB32Scan* scan);
void CountBinLevelsPlaneAVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels);
void CountBinLevelsRGB32AVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels);

// Deep-sample kernels (deep_samples.h).
void NarrowSamplesAVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                       int width, int height, int shift);
void NarrowSamplesAVX512BW(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst,
                           ptrdiff_t dst_pitch, int width, int height, int shift);
void MapSamplesAVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                    int width, int height, const uint16_t* table, uint16_t top_code);
void MapSamplesAVX512BW(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst,
                        ptrdiff_t dst_pitch, int width, int height, const uint16_t* table,
                        uint16_t top_code);

}  // namespace correction::x86

#endif
