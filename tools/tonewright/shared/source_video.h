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

struct SourceVideo {
  stream::StreamFormat format;
  bool limited_range = false;  // black at 16 and white at 235
  bool top_field_first = false;
  std::optional<int64_t> frame_count;  // when the input tells it
  // What a container states of its frame count, which decoding need not
  // bear out: for the progress line alone.
  std::optional<int64_t> frames_stated;
  // What says the picture is limited range: "XCOLORRANGE=LIMITED".
  std::string limited_range_tag;
  // "converting yuv420p10le to yuv420p (8-bit) for the filter", or "".
  std::string conversion;
  // A YUV4MPEG2 input's header, whose tags a YUV4MPEG2 output repeats.
  std::optional<stream::Y4mHeader> y4m_header;
};

}  // namespace tonewright

#endif
