// Levelwise for VapourSynth: the data records and callbacks of the filter.
//
// One call of levelwise.Levelwise makes four nodes that share one record of
// the instance (LevelwiseClip, with its DecisionMemo):
// - the source node, the clip's one consumer, which hands its frames on to
//   the output and statistics nodes without a cache (source_node.cpp);
// - the statistics node, whose frame k is a token that source frame k's
//   statistics are in the memo; it fetches source frame k when they are not;
// - the decision node, whose frame k is a token that k's decision is in the
//   memo. When it is not, it first asks the statistics node for k-1 and k:
//   a scene change at k decides k. Otherwise it asks itself for k-1, and k's
//   decision follows from k-1's. So a seek walks back one frame per request
//   to the nearest decided frame, scene change or frame 0, and every request
//   on the way holds two tokens at most: no request ever holds more than one
//   source frame, which the statistics node lets go when it returns;
// - the output node, the clip the user gets: frame n is source frame n
//   written with n's decision, with the decision's properties. It fetches
//   source frame n alone and computes its statistics itself, while the frame
//   is at hand; in a linear pass n-1 is decided by then, or about to be by
//   the request computing its statistics, and n's decision follows. Only
//   when statistics before n are missing and nobody computes them does it
//   ask the decision node to walk back.
// A frame's output so depends on the source frames alone, whatever order and
// threads frames are requested in. Each frame's statistics are computed
// once, by whichever request claims them first in the memo; the others wait
// for them. No frame is measured or written with the memo's lock held.
#ifndef LEVELWISE_PLUGIN_VAPOURSYNTH_LEVELWISE_VS_H
#define LEVELWISE_PLUGIN_VAPOURSYNTH_LEVELWISE_VS_H

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "VapourSynth4.h"
#include "correction/constant_text.h"
#include "correction/filter_parameters.h"
#include "correction/filter_settings.h"
#include "correction/frame_planes.h"
#include "correction/kernels.h"
#include "plugin/vapoursynth/decision_memo.h"

namespace plugin::vs {

inline constexpr char kFunctionName[] = "Levelwise";
// The arguments registered for it: the clip, then every parameter of the
// filter, optional, in the order its settings reading counts them.
constexpr void WriteArguments(correction::TextWriter& text) {
  text << "clip:vnode;";
  for (const correction::FilterParameter& parameter : correction::kFilterParameters)
    text << parameter.name << ':' << parameter.core_type << ":opt;";
}
inline constexpr auto& kArguments = correction::kConstantText<WriteArguments>.text;
static_assert(std::string_view(kArguments) ==
              "clip:vnode;p:data:opt;min:int:opt;max:int:opt;dynamicity:int:opt;scene:int:opt;"
              "start:int:opt;end:int:opt;start_angle:float:opt;end_angle:float:opt;");
inline constexpr char kSourceNodeName[] = "LevelwiseSource";
inline constexpr char kStatisticsNodeName[] = "LevelwiseStatistics";
inline constexpr char kDecisionNodeName[] = "LevelwiseDecisions";

// What the nodes of one call share.
struct LevelwiseClip {
  LevelwiseClip(correction::FrameFormat frame_format, int frame_count,
                const correction::FilterSettings& full, const correction::FilterSettings& limited,
                std::string marked_note, std::string untagged_note)
      : format(frame_format),
        memo(frame_count, full, limited),
        limited_range_notes{std::move(marked_note), std::move(untagged_note)} {}

  const correction::FrameFormat format;
  // Chosen for the processor once, when the filter is made.
  const correction::KernelSet& kernels = correction::SelectedKernels();
  DecisionMemo memo;
  // Logged the first time a limited-range frame is corrected with other
  // levels than a full-range one, by what makes it limited range (FrameRange);
  // empty when the levels are the same.
  const std::string limited_range_notes[2];
  std::atomic<bool> limited_range_noted[2] = {false, false};
};

struct SourceNode {
  VSNode* clip;  // the clip the filter was called with
};

struct StatisticsNode {
  std::shared_ptr<LevelwiseClip> clip;
  VSNode* source;  // the source node
  const VSFrame* token;
};

struct DecisionNode {
  std::shared_ptr<LevelwiseClip> clip;
  VSNode* statistics;
  // The node itself, to request its own earlier frames; no reference, which
  // would keep it alive for ever.
  VSNode* self;
  const VSFrame* token;
};

struct OutputNode {
  std::shared_ptr<LevelwiseClip> clip;
  VSNode* source;  // the source node
  VSNode* decisions;
  VSVideoInfo vi;
};

void VS_CC CreateLevelwise(const VSMap* in, VSMap* out, void* user_data, VSCore* core,
                           const VSAPI* vsapi);

const VSFrame* VS_CC SourceGetFrame(int n, int activation_reason, void* instance_data,
                                    void** frame_data, VSFrameContext* frame_context, VSCore* core,
                                    const VSAPI* vsapi);
void VS_CC SourceFree(void* instance_data, VSCore* core, const VSAPI* vsapi);

const VSFrame* VS_CC StatisticsGetFrame(int n, int activation_reason, void* instance_data,
                                        void** frame_data, VSFrameContext* frame_context,
                                        VSCore* core, const VSAPI* vsapi);
void VS_CC StatisticsFree(void* instance_data, VSCore* core, const VSAPI* vsapi);

const VSFrame* VS_CC DecisionGetFrame(int n, int activation_reason, void* instance_data,
                                      void** frame_data, VSFrameContext* frame_context,
                                      VSCore* core, const VSAPI* vsapi);
void VS_CC DecisionFree(void* instance_data, VSCore* core, const VSAPI* vsapi);

const VSFrame* VS_CC OutputGetFrame(int n, int activation_reason, void* instance_data,
                                    void** frame_data, VSFrameContext* frame_context, VSCore* core,
                                    const VSAPI* vsapi);
void VS_CC OutputFree(void* instance_data, VSCore* core, const VSAPI* vsapi);

// What makes a frame limited range: _ColorRange 1, or no _ColorRange on
// YUV or grey, which the core's resizers take as limited range.
enum class FrameRange { Full, MarkedLimited, UntaggedLimited };
FrameRange RangeOf(const VSFrame* frame, const correction::FrameFormat& format, const VSAPI* vsapi);

// Source frame k's statistics into the memo, unless they are there already
// (or another request is computing them: it waits for those), and the
// decisions they make possible; logs the limited-range note the first time
// it applies.
void RecordStatistics(LevelwiseClip& clip, int k, const VSFrame* source, VSCore* core,
                      const VSAPI* vsapi);

// The planes of a core frame as the correction reads and writes them.
correction::FramePlanes ReadPlanes(const correction::FrameFormat& format, const VSFrame* frame,
                                   const VSAPI* vsapi);
correction::OutputFramePlanes WritePlanes(const correction::FrameFormat& format, VSFrame* frame,
                                          const VSAPI* vsapi);

}  // namespace plugin::vs

#endif
