#include "plugin/levelwise.h"

#include "correction/frame_statistics.h"
#include "correction/level_map.h"

namespace plugin {

using correction::ByteMap;
using correction::CorrectionDecision;
using correction::FilterSettings;
using correction::FrameStatistics;

// Each argument is read once, in argument order, with its typed read and
// default: the host sees exactly these calls (settings_test pins the values).
FilterSettings ReadFilterSettings(const AVSValue& args) {
  const FilterSettings& defaults = correction::kDefaultSettings;
  FilterSettings settings;
  settings.measure_mode =
      correction::ParseMeasureMode(args[1].AsString(correction::kMeasureKeywords[0]));
  settings.min = args[2].AsInt(defaults.min);
  settings.max = args[3].AsInt(defaults.max);
  settings.dynamicity = args[4].AsInt(defaults.dynamicity);
  settings.scene = args[5].AsInt(defaults.scene);
  settings.start = args[6].AsInt(defaults.start);
  settings.end = args[7].AsInt(defaults.end);
  // The defaults go to the host as single-precision values, which it widens.
  settings.start_angle = args[8].AsFloat(correction::kDefaultStartAngle);
  settings.end_angle = args[9].AsFloat(correction::kDefaultEndAngle);
  return settings;
}

// Every argument is read before the format is tested; only RGB32 and YV12
// pass, and IsYV12 is asked only when IsRGB32 fails (formats_test).
Levelwise::Levelwise(PClip source, AVSValue args, IScriptEnvironment* env)
    : GenericVideoFilter(source), correction(ReadFilterSettings(args)) {
  if (vi.IsRGB32()) {
    is_rgb32 = true;
  } else if (vi.IsYV12()) {
    is_rgb32 = false;
  } else {
    env->ThrowError("Levelwise: input colorspace must be RGB32 or YV12.");
  }
}

PVideoFrame __stdcall Levelwise::GetFrame(int n, IScriptEnvironment* env) {
  std::lock_guard<std::mutex> lock(request_lock);
  PVideoFrame source = child->GetFrame(n, env);
  PVideoFrame output = env->NewVideoFrame(vi, 64);
  if (is_rgb32) {
    ProcessRGB32(source, output);
  } else {
    ProcessYV12(source, output);
  }
  return output;
}

// The RGB32 path: statistics over B, G and R of the one interleaved plane,
// then the output through the level map (A copied) or a plain copy. The host
// calls keep their order (frame_access_order_test): read pointer, write
// pointer and both pitches first; the output stage asks for the source
// pointer afresh and reuses the rest.
void Levelwise::ProcessRGB32(const PVideoFrame& source, const PVideoFrame& output) {
  const BYTE* source_rows = source->GetReadPtr(0);
  BYTE* output_rows = output->GetWritePtr(0);
  const int source_pitch = source->GetPitch(0);
  const int output_pitch = output->GetPitch(0);

  const FilterSettings& settings = correction.settings();
  correction::RGB32Counts counts{};
  correction::CountRGB32(source_rows, source_pitch, vi.width, vi.height, counts);
  const FrameStatistics stats =
      correction::FoldRGB32(counts, vi.width, vi.height, settings.measure_mode);
  const CorrectionDecision decision = correction.Next(stats);

  source_rows = source->GetReadPtr(0);
  if (decision.apply_correction) {
    const ByteMap level_map = correction::BuildLevelMap(decision.black_point_used, decision.gain,
                                                        settings.min, settings.max);
    correction::MapRGB32(source_rows, source_pitch, output_rows, output_pitch, vi.width, vi.height,
                         level_map);
  } else {
    // In bytes, not pixels; formed wide so that no width can overflow it.
    const ptrdiff_t row_bytes = ptrdiff_t{vi.width} * 4;
    correction::CopyPlane(source_rows, source_pitch, output_rows, output_pitch, row_bytes,
                          vi.height);
  }
}

// The YV12 path: statistics from luma (chroma feeds only the scene
// signature), then luma through the level map and chroma through the chroma
// map, or plain copies. The host calls keep their order
// (frame_access_order_test): luma pitches and pointers first, chroma read
// pointers and pitches after the luma pass, and the output's chroma pitches
// and pointers, then the source's chroma pointers, only once the luma plane
// is written.
void Levelwise::ProcessYV12(const PVideoFrame& source, const PVideoFrame& output) {
  const int width = vi.width;
  const int height = vi.height;
  const int chroma_width = width / 2;
  const int chroma_height = height / 2;

  const int source_pitch_y = source->GetPitch(PLANAR_Y);
  const int output_pitch_y = output->GetPitch(PLANAR_Y);
  const BYTE* source_y = source->GetReadPtr(PLANAR_Y);
  BYTE* output_y = output->GetWritePtr(PLANAR_Y);

  correction::LevelCounts luma{};
  correction::CountPlane(source_y, source_pitch_y, width, height, luma);

  const BYTE* source_u = source->GetReadPtr(PLANAR_U);
  const BYTE* source_v = source->GetReadPtr(PLANAR_V);
  const int source_pitch_u = source->GetPitch(PLANAR_U);
  const int source_pitch_v = source->GetPitch(PLANAR_V);

  const FilterSettings& settings = correction.settings();
  correction::LevelCounts u{};
  correction::LevelCounts v{};
  correction::CountPlane(source_u, source_pitch_u, chroma_width, chroma_height, u);
  correction::CountPlane(source_v, source_pitch_v, chroma_width, chroma_height, v);
  const FrameStatistics stats =
      correction::FoldYV12(luma, u, v, width, height, settings.measure_mode);
  const CorrectionDecision decision = correction.Next(stats);

  source_y = source->GetReadPtr(PLANAR_Y);
  ByteMap chroma_map{};
  if (decision.apply_correction) {
    const ByteMap level_map = correction::BuildLevelMap(decision.black_point_used, decision.gain,
                                                        settings.min, settings.max);
    chroma_map = correction::BuildChromaMap(decision.gain);
    correction::MapPlane(source_y, source_pitch_y, output_y, output_pitch_y, width, height,
                         level_map);
  } else {
    correction::CopyPlane(source_y, source_pitch_y, output_y, output_pitch_y, width, height);
  }

  const int output_pitch_u = output->GetPitch(PLANAR_U);
  const int output_pitch_v = output->GetPitch(PLANAR_V);
  BYTE* output_u = output->GetWritePtr(PLANAR_U);
  BYTE* output_v = output->GetWritePtr(PLANAR_V);
  source_u = source->GetReadPtr(PLANAR_U);
  source_v = source->GetReadPtr(PLANAR_V);
  if (decision.apply_correction) {
    correction::MapPlane(source_u, source_pitch_u, output_u, output_pitch_u, chroma_width,
                         chroma_height, chroma_map);
    correction::MapPlane(source_v, source_pitch_v, output_v, output_pitch_v, chroma_width,
                         chroma_height, chroma_map);
  } else {
    correction::CopyPlane(source_u, source_pitch_u, output_u, output_pitch_u, chroma_width,
                          chroma_height);
    correction::CopyPlane(source_v, source_pitch_v, output_v, output_pitch_v, chroma_width,
                          chroma_height);
  }
}

AVSValue __cdecl CreateLevelwise(AVSValue args, void*, IScriptEnvironment* env) {
  IClip* filter = new Levelwise(args[0].AsClip(), args, env);
  return AVSValue(filter);
}

}  // namespace plugin
