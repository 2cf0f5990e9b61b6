// The statistics node: frame k is a token that source frame k's statistics
// are in the memo. The source frame is fetched only when they are not, and
// let go as soon as this request returns.
#include "plugin/vapoursynth/callback_guard.h"
#include "plugin/vapoursynth/held_frame.h"
#include "plugin/vapoursynth/levelwise_vs.h"

namespace plugin::vs {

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
