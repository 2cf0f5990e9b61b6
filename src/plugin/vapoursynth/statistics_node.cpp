// The statistics node: frame k is a token that source frame k's statistics
// are in the memo. The source frame is fetched only when they are not, and
// let go as soon as this request returns. Whoever computes a frame's
// statistics, here or in the output node, decides what they make decidable.
#include "correction/frame_sequence.h"
#include "plugin/vapoursynth/callback_guard.h"
#include "plugin/vapoursynth/held_frame.h"
#include "plugin/vapoursynth/levelwise_vs.h"

namespace plugin::vs {

// _ColorRange 0 is full range and 1 limited; another value counts as none.
// RGB without it is full range.
FrameRange RangeOf(const VSFrame* frame, const correction::FrameFormat& format,
                   const VSAPI* vsapi) {
  int error = 0;
  const int64_t range =
      vsapi->mapGetInt(vsapi->getFramePropertiesRO(frame), "_ColorRange", 0, &error);
  if (!error && range == 1) return FrameRange::MarkedLimited;
  if (!error && range == 0) return FrameRange::Full;
  return format.family == correction::ColourFamily::Rgb ? FrameRange::Full
                                                        : FrameRange::UntaggedLimited;
}

namespace {

// The statistics of a source frame, and what range it is.
struct SourceStatistics {
  correction::FrameStatistics stats;
  FrameRange range;
};

SourceStatistics MeasureSource(const LevelwiseClip& clip, const VSFrame* source,
                               const VSAPI* vsapi) {
  const FrameRange range = RangeOf(source, clip.format, vsapi);
  const correction::FramePlanes planes = ReadPlanes(clip.format, source, vsapi);
  correction::PlainFrame frame{planes};
  const correction::MeasureMode mode = clip.memo.Settings(range != FrameRange::Full).measure_mode;
  return {correction::GatherStatistics(clip.format, mode, clip.kernels, frame), range};
}

// The note of what made a frame limited range, the first time it applies.
void NoteLimitedRange(LevelwiseClip& clip, FrameRange range, VSCore* core, const VSAPI* vsapi) {
  if (range == FrameRange::Full) return;
  const int reason = range == FrameRange::MarkedLimited ? 0 : 1;
  if (!clip.limited_range_notes[reason].empty() &&
      !clip.limited_range_noted[reason].exchange(true)) {
    vsapi->logMessage(mtInformation, clip.limited_range_notes[reason].c_str(), core);
  }
}

}  // namespace

void RecordStatistics(LevelwiseClip& clip, int k, const VSFrame* source, VSCore* core,
                      const VSAPI* vsapi) {
  if (!clip.memo.ClaimStatistics(k)) return;
  SourceStatistics measured;
  try {
    measured = MeasureSource(clip, source, vsapi);
    clip.memo.StoreStatistics(k, measured.stats, measured.range != FrameRange::Full);
  } catch (...) {
    clip.memo.DropClaim(k);
    throw;
  }
  clip.memo.DecideOnward(k);
  NoteLimitedRange(clip, measured.range, core, vsapi);
}

const VSFrame* VS_CC StatisticsGetFrame(int n, int activation_reason, void* instance_data, void**,
                                        VSFrameContext* frame_context, VSCore* core,
                                        const VSAPI* vsapi) {
  auto& node = *static_cast<StatisticsNode*>(instance_data);
  return Guarded(frame_context, vsapi, [&]() -> const VSFrame* {
    if (activation_reason == arError) return nullptr;
    if (activation_reason == arInitial && !node.clip->memo.HasStatistics(n)) {
      vsapi->requestFrameFilter(n, node.source, frame_context);
      return nullptr;
    }
    if (activation_reason == arAllFramesReady) {
      const HeldFrame source = RequestedFrame(n, node.source, frame_context, vsapi);
      RecordStatistics(*node.clip, n, source.get(), core, vsapi);
    }
    return vsapi->addFrameRef(node.token);
  });
}

void VS_CC StatisticsFree(void* instance_data, VSCore*, const VSAPI* vsapi) {
  auto* node = static_cast<StatisticsNode*>(instance_data);
  vsapi->freeNode(node->source);
  vsapi->freeFrame(node->token);
  delete node;
}

}  // namespace plugin::vs
