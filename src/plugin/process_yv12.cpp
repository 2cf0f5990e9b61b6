// The YV12 path: statistics from luma (chroma feeds only the scene
// signature), the decision, then luma through the level map and chroma
// through the chroma map, or plain copies. The host calls come in a fixed
// order: luma pointers and pitches first, chroma read pointers and pitches
// after the luma pass, and the output's chroma pointers only once the luma
// plane is written.
#include "correction/frame_statistics.h"
#include "correction/level_map.h"
#include "correction/output_kernels.h"
#include "plugin/levelwise_filter.h"

void Levelwise::ProcessYV12(const PVideoFrame& source, const PVideoFrame& output) {
  const int width = vi.width;
  const int height = vi.height;
  const int chroma_width = width / 2;
  const int chroma_height = height / 2;

  const int source_pitch_y = source->GetPitch(PLANAR_Y);
  const int output_pitch_y = output->GetPitch(PLANAR_Y);
  const BYTE* source_y = source->GetReadPtr(PLANAR_Y);
  BYTE* output_y = output->GetWritePtr(PLANAR_Y);

  LevelCounts luma{};
  CountPlane(source_y, source_pitch_y, width, height, luma);

  const BYTE* source_u = source->GetReadPtr(PLANAR_U);
  const BYTE* source_v = source->GetReadPtr(PLANAR_V);
  const int source_pitch_u = source->GetPitch(PLANAR_U);
  const int source_pitch_v = source->GetPitch(PLANAR_V);

  LevelCounts u{};
  LevelCounts v{};
  CountPlane(source_u, source_pitch_u, chroma_width, chroma_height, u);
  CountPlane(source_v, source_pitch_v, chroma_width, chroma_height, v);
  const FrameStatistics stats = FoldYV12(luma, u, v, width, height, settings.measure_mode);
  const CorrectionDecision decision = DecideCorrection(stats, settings, target_curve, history);

  source_y = source->GetReadPtr(PLANAR_Y);
  ByteMap chroma_map{};
  if (decision.apply_correction) {
    const ByteMap level_map =
        BuildLevelMap(decision.black_point_used, decision.gain, settings.min, settings.max);
    chroma_map = BuildChromaMap(decision.gain);
    MapPlane(source_y, source_pitch_y, output_y, output_pitch_y, width, height, level_map);
  } else {
    CopyPlane(source_y, source_pitch_y, output_y, output_pitch_y, width, height);
  }

  const int output_pitch_u = output->GetPitch(PLANAR_U);
  const int output_pitch_v = output->GetPitch(PLANAR_V);
  BYTE* output_u = output->GetWritePtr(PLANAR_U);
  BYTE* output_v = output->GetWritePtr(PLANAR_V);
  source_u = source->GetReadPtr(PLANAR_U);
  source_v = source->GetReadPtr(PLANAR_V);
  if (decision.apply_correction) {
    MapPlane(source_u, source_pitch_u, output_u, output_pitch_u, chroma_width, chroma_height,
             chroma_map);
    MapPlane(source_v, source_pitch_v, output_v, output_pitch_v, chroma_width, chroma_height,
             chroma_map);
  } else {
    CopyPlane(source_u, source_pitch_u, output_u, output_pitch_u, chroma_width, chroma_height);
    CopyPlane(source_v, source_pitch_v, output_v, output_pitch_v, chroma_width, chroma_height);
  }
  RecordHistory(stats.scene_signature, decision, history);
}
