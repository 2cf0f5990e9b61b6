/*
 * Implements the table-map yardstick as a VapourSynth filter. TableMapFilter copies the source's
 * video info, builds the stretch table and hands a TableMap instance to createVideoFilter2.
 * TableMapGetFrame requests frame n on its first activation and, once that frame is ready, maps
 * every plane through map_rows into a new frame. TableMapFree releases the node reference and the
 * instance.
 */
#include "table_map_filter.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

struct TableMap {
  VSNode* source;
  VSVideoInfo vi;
  correction::MapKernel map_rows;
  std::array<uint8_t, 256> table;
};

// Limited range stretched to full range, as a static Levels call does.
std::array<uint8_t, 256> StretchTable() {
  std::array<uint8_t, 256> table{};
  for (int level = 0; level < 256; ++level)
    table[level] = static_cast<uint8_t>(std::clamp((level - 16) * 255 / 219, 0, 255));
  return table;
}

void MapPlane(const TableMap& map, const VSFrame* source, VSFrame* output, int plane,
              const VSAPI* vsapi) {
  // The same table is applied to every plane, chroma included, with the plane's width as the count
  // of samples per row.
  map.map_rows(vsapi->getReadPtr(source, plane), vsapi->getStride(source, plane),
               vsapi->getWritePtr(output, plane), vsapi->getStride(output, plane),
               vsapi->getFrameWidth(source, plane), vsapi->getFrameHeight(source, plane),
               map.table.data());
}

const VSFrame* VS_CC TableMapGetFrame(int n, int activation_reason, void* instance_data, void**,
                                      VSFrameContext* frame_context, VSCore* core,
                                      const VSAPI* vsapi) {
  const auto& map = *static_cast<const TableMap*>(instance_data);
  if (activation_reason == arInitial) {
    vsapi->requestFrameFilter(n, map.source, frame_context);
    return nullptr;
  }
  if (activation_reason != arAllFramesReady) return nullptr;
  const VSFrame* source = vsapi->getFrameFilter(n, map.source, frame_context);
  // Passing the source frame as the property source gives the output the source's frame
  // properties. The source is freed only after every plane has been read.
  VSFrame* output = vsapi->newVideoFrame(&map.vi.format, map.vi.width, map.vi.height, source, core);
  for (int plane = 0; plane < map.vi.format.numPlanes; ++plane)
    MapPlane(map, source, output, plane, vsapi);
  vsapi->freeFrame(source);
  return output;
}

void VS_CC TableMapFree(void* instance_data, VSCore*, const VSAPI* vsapi) {
  auto* map = static_cast<TableMap*>(instance_data);
  vsapi->freeNode(map->source);
  delete map;
}

}  // namespace

void MapRowsPlain(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                  int width, int height, const uint8_t* map) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      dst[x] = map[src[x]];
    src += src_pitch;
    dst += dst_pitch;
  }
}

VSNode* TableMapFilter(VSNode* source, correction::MapKernel map_rows, VSCore* core,
                       const VSAPI* vsapi) {
  // The instance takes its own reference to the source, which TableMapFree releases.
  auto* map = new TableMap{vsapi->addNodeRef(source), *vsapi->getVideoInfo(source), map_rows,
                           StretchTable()};
  const VSFilterDependency dependency{source, rpStrictSpatial};
  VSNode* node = vsapi->createVideoFilter2("TableMap", &map->vi, TableMapGetFrame, TableMapFree,
                                           fmParallel, &dependency, 1, map, core);
  // When the core returns null, the instance is freed here, dropping only the reference taken
  // above; the caller's reference to the source is left as it was.
  if (!node) TableMapFree(map, core, vsapi);
  return node;
}
