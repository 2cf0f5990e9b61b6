/*
 * Turns three source planes into frame statistics, and writes three output planes from a
 * correction decision. RGB statistics first copy the planes into a per-thread packed BGRA buffer,
 * so the RGB32 routine sees its own pixel order; YUV statistics come from luma plus the chroma
 * runs. Writing copies every plane unchanged when the decision applies no correction. Otherwise it
 * builds one level map from the decision and the range bounds and passes each plane through a map,
 * with YUV chroma taking a separate chroma map built from the gain alone.
 */
#include "plugin/vapoursynth/planar_paths.h"

#include <vector>

#include "correction/level_map.h"

namespace plugin::vs {

namespace {

// R, G and B planes as the BGRA rows the RGB32 statistics read; alpha is
// never read. One buffer per thread, reused from frame to frame.
const std::vector<uint8_t>& InterleavedBgra(const SourcePlanes& rgb) {
  // thread_local keeps requests on different threads from sharing the buffer; the returned
  // reference stays valid only until this thread's next call, and resizing to an unchanged frame
  // size needs no new allocation.
  thread_local std::vector<uint8_t> bgra;
  // The size comes from the R plane alone, so the G and B planes must be at least as large.
  const int width = rgb[0].width;
  const int height = rgb[0].height;
  // Four bytes per pixel with no padding, so a 1920-wide frame gives 7680-byte rows, and the
  // stride passed to the statistics equals this row size.
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  bgra.resize(row_bytes * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* r = rgb[0].rows + y * rgb[0].stride;
    const uint8_t* g = rgb[1].rows + y * rgb[1].stride;
    const uint8_t* b = rgb[2].rows + y * rgb[2].stride;
    uint8_t* pixel = bgra.data() + static_cast<size_t>(y) * row_bytes;
    for (int x = 0; x < width; ++x, pixel += 4) {
      pixel[0] = b[x];
      pixel[1] = g[x];
      pixel[2] = r[x];
      // Alpha is only filled so that every byte of the buffer is set.
      pixel[3] = 0;
    }
  }
  return bgra;
}

void MapOrCopy(const SourcePlane& source, const OutputPlane& output,
               const correction::ByteMap* map) {
  // A null map means a plain copy, which WritePlanar asks for when no correction applies.
  if (map) {
    correction::MapPlane(source.rows, source.stride, output.rows, output.stride, source.width,
                         source.height, *map);
  } else {
    correction::CopyPlane(source.rows, source.stride, output.rows, output.stride, source.width,
                          source.height);
  }
}

}  // namespace

correction::FrameStatistics PlanarStatistics(PlanarLayout layout, const SourcePlanes& source,
                                             correction::MeasureMode mode) {
  if (layout == PlanarLayout::Rgb) {
    const std::vector<uint8_t>& bgra = InterleavedBgra(source);
    return correction::RGB32Statistics(bgra.data(), ptrdiff_t{source[0].width} * 4, source[0].width,
                                       source[0].height, mode);
  }
  const SourcePlane& y = source[0];
  correction::FrameStatistics stats =
      correction::LumaStatistics(y.rows, y.stride, y.width, y.height, mode);
  // The chroma runs use plane 1's own size, so a 4:2:0 frame of 1920x1080 reads 960x540 chroma
  // planes.
  correction::AddChromaRuns(source[1].rows, source[1].stride, source[2].rows, source[2].stride,
                            source[1].width, source[1].height, stats);
  return stats;
}

void WritePlanar(PlanarLayout layout, const SourcePlanes& source, const OutputPlanes& output,
                 const correction::CorrectionDecision& decision, int32_t min, int32_t max) {
  // Without a correction, all three planes are copied and no map is built.
  if (!decision.apply_correction) {
    for (size_t plane = 0; plane < source.size(); ++plane)
      MapOrCopy(source[plane], output[plane], nullptr);
    return;
  }
  // One level map, bounded by min and max, serves all three RGB planes, or the YUV luma plane.
  const correction::ByteMap level_map =
      correction::BuildLevelMap(decision.black_point_used, decision.gain, min, max);
  if (layout == PlanarLayout::Rgb) {
    for (size_t plane = 0; plane < source.size(); ++plane)
      MapOrCopy(source[plane], output[plane], &level_map);
    return;
  }
  // Chroma gets a map that depends only on the gain, not on the black point or range.
  const correction::ByteMap chroma_map = correction::BuildChromaMap(decision.gain);
  MapOrCopy(source[0], output[0], &level_map);
  MapOrCopy(source[1], output[1], &chroma_map);
  MapOrCopy(source[2], output[2], &chroma_map);
}

}  // namespace plugin::vs
