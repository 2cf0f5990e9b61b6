// The output node, the clip a script gets: frame n is source frame n written
// with n's decision, its properties passed through and the decision's added.
// In a linear pass n-1 is decided already, and n's decision follows from
// n's statistics, which this request asks the statistics node for beside
// the source frame. Otherwise the decision node decides n first, and the
// source frame is fetched after, so that a long walk back holds no source
// frame for this request.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "correction/frame_sequence.h"
#include "plugin/vapoursynth/callback_guard.h"
#include "plugin/vapoursynth/held_frame.h"
#include "plugin/vapoursynth/levelwise_vs.h"

namespace plugin::vs {

namespace {

// What a request has asked for, as bits in its first frame-data slot.
constexpr intptr_t kSourceAsked = 1;
constexpr intptr_t kDecisionAsked = 2;

intptr_t Asked(void** frame_data) {
  return reinterpret_cast<intptr_t>(frame_data[0]);
}

void Ask(void** frame_data, intptr_t what) {
  frame_data[0] = reinterpret_cast<void*>(Asked(frame_data) | what);
}

void SetProperties(VSFrame* frame, const FrameRecord& record, const VSAPI* vsapi) {
  VSMap* properties = vsapi->getFramePropertiesRW(frame);
  const correction::CorrectionDecision& decision = record.decision;
  vsapi->mapSetInt(properties, "LevelwiseBlackPoint", record.levels.black_point, maReplace);
  vsapi->mapSetInt(properties, "LevelwiseWhitePoint", record.levels.white_point, maReplace);
  vsapi->mapSetInt(properties, "LevelwiseMeasuredLevel", record.levels.measured_level, maReplace);
  vsapi->mapSetInt(properties, "LevelwiseBlackPointUsed", decision.black_point_used, maReplace);
  vsapi->mapSetFloat(properties, "LevelwiseGain", decision.gain, maReplace);
  vsapi->mapSetInt(properties, "LevelwiseSceneChange", decision.scene_change ? 1 : 0, maReplace);
  vsapi->mapSetInt(properties, "LevelwiseCorrected", decision.apply_correction ? 1 : 0, maReplace);
}

const VSFrame* WriteOutput(const OutputNode& node, const VSFrame* source, const FrameRecord& record,
                           VSCore* core, const VSAPI* vsapi) {
  const VSVideoInfo& vi = node.vi;
  HeldNewFrame output(vsapi->newVideoFrame(&vi.format, vi.width, vi.height, source, core), vsapi);
  const LevelwiseClip& clip = *node.clip;
  const correction::FramePlanes source_planes = ReadPlanes(clip.format, source, vsapi);
  const correction::OutputFramePlanes output_planes = WritePlanes(clip.format, output.get(), vsapi);
  correction::PlainFrame frame{source_planes, &output_planes};
  correction::WriteFrame(clip.format, record.decision, clip.memo.Settings(record.limited_range),
                         clip.kernels, frame);
  SetProperties(output.get(), record, vsapi);
  return output.HandOver();
}

}  // namespace

const VSFrame* VS_CC OutputGetFrame(int n, int activation_reason, void* instance_data,
                                    void** frame_data, VSFrameContext* frame_context, VSCore* core,
                                    const VSAPI* vsapi) {
  auto& node = *static_cast<OutputNode*>(instance_data);
  return Guarded(frame_context, vsapi, [&]() -> const VSFrame* {
    if (activation_reason == arError) return nullptr;
    DecisionMemo& memo = node.clip->memo;
    if (activation_reason == arInitial) {
      if (memo.HasDecision(n)) {
        vsapi->requestFrameFilter(n, node.source, frame_context);
        Ask(frame_data, kSourceAsked);
      } else if (n == 0 || memo.HasDecision(n - 1)) {
        vsapi->requestFrameFilter(n, node.statistics, frame_context);
        vsapi->requestFrameFilter(n, node.source, frame_context);
        Ask(frame_data, kSourceAsked);
      } else {
        vsapi->requestFrameFilter(n, node.decisions, frame_context);
        Ask(frame_data, kDecisionAsked);
      }
      return nullptr;
    }
    if (!(Asked(frame_data) & kSourceAsked)) {
      vsapi->requestFrameFilter(n, node.source, frame_context);
      Ask(frame_data, kSourceAsked);
      return nullptr;
    }
    if (!memo.TryDecide(n)) {
      if (Asked(frame_data) & kDecisionAsked) {
        throw std::logic_error("frame " + std::to_string(n) + " could not be decided");
      }
      vsapi->requestFrameFilter(n, node.decisions, frame_context);
      Ask(frame_data, kDecisionAsked);
      return nullptr;
    }
    const HeldFrame source = RequestedFrame(n, node.source, frame_context, vsapi);
    return WriteOutput(node, source.get(), memo.Record(n), core, vsapi);
  });
}

void VS_CC OutputFree(void* instance_data, VSCore*, const VSAPI* vsapi) {
  auto* node = static_cast<OutputNode*>(instance_data);
  vsapi->freeNode(node->source);
  vsapi->freeNode(node->statistics);
  vsapi->freeNode(node->decisions);
  delete node;
}

}  // namespace plugin::vs
