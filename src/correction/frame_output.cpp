/*
 * Writes each target plane from its source by the decision and the sample depth: an unapplied
 * decision copies the bytes, deeper samples go through a table of the format's depth and the
 * map_samples kernel, and 8-bit samples through a byte map and an 8-bit kernel.
 */
#include "correction/frame_output.h"

#include "correction/level_map.h"
#include "correction/sample_tables.h"

namespace correction {

namespace {

void CopyTargets(const FrameFormat& format, const PlaneTargets& targets) {
  for (int i = 0; i < targets.count; ++i) {
    const SourcePlane& source = targets.source[i];
    const OutputPlane& output = targets.output[i];
    // RowBytes turns the plane's width into a byte count for the format before the copy.
    CopyPlane(source.rows, source.pitch, output.rows, output.pitch, RowBytes(format, source.width),
              source.height);
  }
}

void MapTargets(MapKernel map_kernel, const PlaneTargets& targets, const ByteMap& map) {
  for (int i = 0; i < targets.count; ++i) {
    const SourcePlane& source = targets.source[i];
    const OutputPlane& output = targets.output[i];
    map_kernel(source.rows, source.pitch, output.rows, output.pitch, source.width, source.height,
               map.data());
  }
}

void MapDeepTargets(MapSamplesKernel map_kernel, const PlaneTargets& targets, int bits,
                    const SampleTable& table) {
  // The depth's top code, 1023 at 10 bits; at 16 bits it is 65535, which still fits the uint16_t.
  const auto top_code = static_cast<uint16_t>((1 << bits) - 1);
  for (int i = 0; i < targets.count; ++i) {
    const SourcePlane& source = targets.source[i];
    const OutputPlane& output = targets.output[i];
    map_kernel(source.rows, source.pitch, output.rows, output.pitch, source.width, source.height,
               table.data(), top_code);
  }
}

}  // namespace

void WriteLevelPlanes(const FrameFormat& format, const PlaneTargets& targets,
                      const CorrectionDecision& decision, const FilterSettings& settings,
                      const KernelSet& kernels) {
  if (!decision.apply_correction) {
    CopyTargets(format, targets);
    return;
  }
  if (format.bits > 8) {
    // The table is built again on every call, from the black point and gain used and the settings'
    // min and max.
    SampleTable table;
    BuildLevelTable(format.bits, decision.black_point_used, decision.gain, settings.min,
                    settings.max, table);
    MapDeepTargets(kernels.map_samples, targets, format.bits, table);
    return;
  }
  const ByteMap level_map =
      BuildLevelMap(decision.black_point_used, decision.gain, settings.min, settings.max);
  // Bgra goes through map_rgb32 and every other 8-bit format through map_plane, both with the same
  // level map.
  MapTargets(format.family == ColourFamily::Bgra ? kernels.map_rgb32 : kernels.map_plane, targets,
             level_map);
}

void WriteChromaPlanes(const FrameFormat& format, const PlaneTargets& targets,
                       const CorrectionDecision& decision, const KernelSet& kernels) {
  if (!decision.apply_correction) {
    CopyTargets(format, targets);
    return;
  }
  if (format.bits > 8) {
    SampleTable table;
    // The chroma table depends on the gain only, not on the black point or on min and max.
    BuildChromaTable(format.bits, decision.gain, table);
    MapDeepTargets(kernels.map_samples, targets, format.bits, table);
    return;
  }
  MapTargets(kernels.map_plane, targets, BuildChromaMap(decision.gain));
}

}  // namespace correction
