// The RGB32 path: statistics over B, G and R of the one interleaved plane,
// the decision, then the output through the level map (A copied) or a plain
// copy. The host calls come in a fixed order; the output stage asks for the
// source pointer afresh and reuses the pitches and write pointer asked for
// before the statistics.
#include "correction/frame_statistics.h"
#include "correction/level_map.h"
#include "correction/output_kernels.h"
#include "plugin/levelwise_filter.h"

void Levelwise::ProcessRGB32(const PVideoFrame& source, const PVideoFrame& output) {
  const BYTE* source_rows = source->GetReadPtr(0);
  BYTE* output_rows = output->GetWritePtr(0);
  const int source_pitch = source->GetPitch(0);
  const int output_pitch = output->GetPitch(0);

  RGB32Counts counts{};
  CountRGB32(source_rows, source_pitch, vi.width, vi.height, counts);
  const FrameStatistics stats = FoldRGB32(counts, vi.width, vi.height, settings.measure_mode);
  const CorrectionDecision decision = DecideCorrection(stats, settings, target_curve, history);

  source_rows = source->GetReadPtr(0);
  if (decision.apply_correction) {
    const ByteMap level_map =
        BuildLevelMap(decision.black_point_used, decision.gain, settings.min, settings.max);
    MapRGB32(source_rows, source_pitch, output_rows, output_pitch, vi.width, vi.height, level_map);
  } else {
    // In bytes, not pixels; formed wide so that no width can overflow it.
    const ptrdiff_t row_bytes = ptrdiff_t{vi.width} * 4;
    CopyPlane(source_rows, source_pitch, output_rows, output_pitch, row_bytes, vi.height);
  }
  RecordHistory(stats.scene_signature, decision, history);
}
