// The statistics node: frame k is a token that source frame k's statistics
// are in the memo. The source frame is fetched only when they are not, and
// let go as soon as this request returns.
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

void RecordStatistics(LevelwiseClip& clip, int k, const VSFrame* source, VSCore* core,
                      const VSAPI* vsapi) {
  if (clip.memo.HasStatistics(k)) return;
  const FrameRange range = RangeOf(source, clip.format, vsapi);
  const bool limited = range != FrameRange::Full;
  const correction::FramePlanes planes = ReadPlanes(clip.format, source, vsapi);
  correction::PlainFrame frame{planes};
  const correction::FrameStatistics stats = correction::GatherStatistics(
      clip.format, clip.memo.Settings(limited).measure_mode, clip.kernels, frame);
  clip.memo.StoreStatistics(k, stats, limited);
  if (!limited) return;
  const int reason = range == FrameRange::MarkedLimited ? 0 : 1;
  if (!clip.limited_range_notes[reason].empty() &&
      !clip.limited_range_noted[reason].exchange(true)) {
    vsapi->logMessage(mtInformation, clip.limited_range_notes[reason].c_str(), core);
  }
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
