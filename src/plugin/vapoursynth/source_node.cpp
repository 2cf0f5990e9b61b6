// The source node: frame k is the clip's frame k, handed on. It is the
// clip's one consumer, asking for frame k for frame k, and the output and
// statistics nodes read the clip through it. So a real core keeps no cache
// of the clip for Levelwise, which would hold frames no request needs and
// take fresh memory for every frame; its own cache is turned off when the
// filter is made.
#include "plugin/vapoursynth/callback_guard.h"
#include "plugin/vapoursynth/held_frame.h"
#include "plugin/vapoursynth/levelwise_vs.h"

namespace plugin::vs {

const VSFrame* VS_CC SourceGetFrame(int n, int activation_reason, void* instance_data, void**,
                                    VSFrameContext* frame_context, VSCore*, const VSAPI* vsapi) {
  const auto& node = *static_cast<const SourceNode*>(instance_data);
  return Guarded(frame_context, vsapi, [&]() -> const VSFrame* {
    if (activation_reason == arInitial) {
      vsapi->requestFrameFilter(n, node.clip, frame_context);
      return nullptr;
    }
    if (activation_reason != arAllFramesReady) return nullptr;
    return RequestedFrame(n, node.clip, frame_context, vsapi).HandOver();
  });
}

void VS_CC SourceFree(void* instance_data, VSCore*, const VSAPI* vsapi) {
  auto* node = static_cast<SourceNode*>(instance_data);
  vsapi->freeNode(node->clip);
  delete node;
}

}  // namespace plugin::vs
