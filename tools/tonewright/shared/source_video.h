// What an INPUT of any kind says of its video as a whole: the record the
// input opens into and an output repeats (its format, range, field order,
// a YUV4MPEG2 header's tags), kept below both so that neither includes the
// other.
#ifndef LEVELWISE_TONEWRIGHT_SHARED_SOURCE_VIDEO_H
#define LEVELWISE_TONEWRIGHT_SHARED_SOURCE_VIDEO_H

#include <cstdint>
#include <optional>
#include <string>

#include "stream/stream_format.h"
#include "stream/y4m_header.h"

namespace tonewright {

// Why untagged YUV is taken as limited range.
inline constexpr char kUntaggedRange[] = "untagged YUV is shown as limited range";

struct SourceVideo {
  stream::StreamFormat format;
  bool limited_range = false;  // black at 16 and white at 235
  bool top_field_first = false;
  std::optional<int64_t> frame_count;  // when the input tells it
  // What a container states of its frame count, which decoding need not
  // bear out: for the progress line alone.
  std::optional<int64_t> frames_stated;
  // Why the picture is taken as limited range: what says so
  // ("XCOLORRANGE=LIMITED", "color_range=tv"), or that it says nothing.
  std::string limited_range_tag;
  // YUV that says nothing of its range, which players show as limited range:
  // an output says so explicitly.
  bool range_untagged = false;
  // "converting p010le to yuv420p10le for the filter", or "".
  std::string conversion;
  // A YUV4MPEG2 input's header, whose tags a YUV4MPEG2 output repeats.
  std::optional<stream::Y4mHeader> y4m_header;
};

// YUV that says nothing of its range, taken as limited range, as players
// show it.
inline void TakeUntaggedAsLimited(SourceVideo& video) {
  video.limited_range = true;
  video.limited_range_tag = kUntaggedRange;
  video.range_untagged = true;
}

}  // namespace tonewright

#endif
