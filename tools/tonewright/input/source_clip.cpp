#include "input/source_clip.h"

#include <algorithm>
#include <limits>
#include <string>

#include "shared/frame_layout.h"
#include "shared/tool_error.h"

namespace tonewright {

namespace {

// Reads as far as the highest frame asked for, so a number outside the clip
// is found before anything is written.
void CheckOrderFits(const FrameOrder& order, FrameSupply& supply) {
  if (supply.Has(HighestFrame(order))) return;
  const int64_t count = supply.frames_found();
  const int outside = *FirstOutside(order, count);
  const std::string frames = count == 0 ? "no frames" : "frames 0-" + std::to_string(count - 1);
  throw ToolError("--order names frame " + std::to_string(outside) + ", outside the clip (" +
                  frames + ")");
}

}  // namespace

int SourceClipLength(const std::optional<FrameOrder>& order, SourceInput& source) {
  if (order) {
    CheckOrderFits(*order, *source.supply);
    return static_cast<int>(source.supply->frames_found());
  }
  const auto known = source.video.frame_count;
  return known ? static_cast<int>(std::min<int64_t>(*known, std::numeric_limits<int>::max()))
               : std::numeric_limits<int>::max();
}

SourceClip::SourceClip(SourceInput& source, int frame_count)
    : vi_(ClipInfo(source.video.format, frame_count)),
      top_field_first_(source.video.top_field_first),
      supply_(*source.supply) {}

// The supply's own host frame, shared: the filter reads it and cannot write
// it, as with a real host's cached source frames.
PVideoFrame SourceClip::GetFrame(int n, IScriptEnvironment*) {
  return supply_.Frame(n).frame;
}

}  // namespace tonewright
