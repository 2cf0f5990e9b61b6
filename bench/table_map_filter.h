// The yardsticks of the VapourSynth threads sweep: a filter that makes one
// pass over each frame, mapping every plane of an 8-bit clip through a fixed
// 256-entry table into a new frame, as the core's Levels filter does; no
// statistics, no state, fmParallel. The rows go through a plain loop, as
// such a filter is written, or through the correction's own map kernel.
#ifndef LEVELWISE_BENCH_TABLE_MAP_FILTER_H
#define LEVELWISE_BENCH_TABLE_MAP_FILTER_H

#include "VapourSynth4.h"
#include "correction/map_bytes.h"

// Maps rows through a table one sample at a time.
void MapRowsPlain(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                  int width, int height, const uint8_t* map);

// A new node over `source` mapping through `map_rows`, which keeps its own
// reference to the source; null when the core refuses it.
VSNode* TableMapFilter(VSNode* source, correction::MapKernel map_rows, VSCore* core,
                       const VSAPI* vsapi);

#endif
