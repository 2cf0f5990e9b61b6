// The output node, the clip a script gets: frame n is source frame n written
// with n's decision, its properties passed through and the decision's added.
// The source frame is fetched once, its statistics computed from it while
// it is at hand, and n decided when the frames before it are, or are about
// to be by the requests computing their statistics (a linear pass, several
// frames in flight). Otherwise the decision node walks back to decide n,
// with this request holding the one source frame meanwhile.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "correction/frame_sequence.h"
#include "plugin/vapoursynth/callback_guard.h"
#include "plugin/vapoursynth/held_frame.h"
#include "plugin/vapoursynth/levelwise_vs.h"

namespace plugin::vs {

namespace {

// Whether this request asked the decision node for n, in its first
// frame-data slot.
bool DecisionAsked(void** frame_data) {
  return frame_data[0] != nullptr;
}

void MarkDecisionAsked(void** frame_data) {
  frame_data[0] = reinterpret_cast<void*>(intptr_t{1});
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
    if (activation_reason == arInitial) {
      vsapi->requestFrameFilter(n, node.source, frame_context);
      return nullptr;
    }
    LevelwiseClip& clip = *node.clip;
    const HeldFrame source = RequestedFrame(n, node.source, frame_context, vsapi);
    if (!DecisionAsked(frame_data)) {
      RecordStatistics(clip, n, source.get(), core, vsapi);
      if (!clip.memo.AwaitDecision(n)) {
        vsapi->requestFrameFilter(n, node.decisions, frame_context);
        MarkDecisionAsked(frame_data);
        return nullptr;
      }
    } else if (!clip.memo.HasDecision(n)) {
      throw std::logic_error("frame " + std::to_string(n) + " could not be decided");
    }
    return WriteOutput(node, source.get(), clip.memo.Record(n), core, vsapi);
  });
}

void VS_CC OutputFree(void* instance_data, VSCore*, const VSAPI* vsapi) {
  auto* node = static_cast<OutputNode*>(instance_data);
  vsapi->freeNode(node->source);
  vsapi->freeNode(node->decisions);
  delete node;
}

}  // namespace plugin::vs
