// The decision node: frame k is a token that k's decision is in the memo.
// An undecided frame is reached in stages, each asking for little: first the
// statistics of k-1 and k (a scene change at k decides k), then, only if k
// still needs it, k-1's own decision from this node. A request here never
// holds a source frame, so a walk back of any length holds none either.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugin/vapoursynth/callback_guard.h"
#include "plugin/vapoursynth/levelwise_vs.h"

namespace plugin::vs {

namespace {

// Which stages a request has gone through, kept in its first frame-data slot.
enum Stage : intptr_t { kNothingAsked = 0, kStatisticsAsked = 1, kPreviousAsked = 2 };

Stage StageOf(void** frame_data) {
  return static_cast<Stage>(reinterpret_cast<intptr_t>(frame_data[0]));
}

void SetStage(void** frame_data, Stage stage) {
  frame_data[0] = reinterpret_cast<void*>(intptr_t{stage});
}

}  // namespace

const VSFrame* VS_CC DecisionGetFrame(int n, int activation_reason, void* instance_data,
                                      void** frame_data, VSFrameContext* frame_context, VSCore*,
                                      const VSAPI* vsapi) {
  auto& node = *static_cast<DecisionNode*>(instance_data);
  return Guarded(frame_context, vsapi, [&]() -> const VSFrame* {
    if (activation_reason == arError) return nullptr;
    DecisionMemo& memo = node.clip->memo;
    if (memo.TryDecide(n)) return vsapi->addFrameRef(node.token);
    const Stage stage = StageOf(frame_data);
    if (stage == kNothingAsked) {
      const std::vector<int> missing = memo.MissingStatistics(n);
      if (!missing.empty()) {
        for (const int k : missing)
          vsapi->requestFrameFilter(k, node.statistics, frame_context);
        SetStage(frame_data, kStatisticsAsked);
        return nullptr;
      }
    }
    if (stage != kPreviousAsked && n > 0) {
      vsapi->requestFrameFilter(n - 1, node.self, frame_context);
      SetStage(frame_data, kPreviousAsked);
      return nullptr;
    }
    throw std::logic_error("the decision for frame " + std::to_string(n) +
                           " could not be made from the frames before it");
  });
}

void VS_CC DecisionFree(void* instance_data, VSCore*, const VSAPI* vsapi) {
  auto* node = static_cast<DecisionNode*>(instance_data);
  vsapi->freeNode(node->statistics);
  vsapi->freeFrame(node->token);
  delete node;
}

}  // namespace plugin::vs
