#include "input/stream_source.h"

#include <string_view>

#include "input/sequential_supply.h"
#include "input/spooled_supply.h"
#include "input/stream_frames.h"
#include "script_names/ascii_case.h"
#include "stream/stream_reader.h"

namespace tonewright {

namespace {

constexpr std::string_view kRangeTag = "XCOLORRANGE=";

// The value of the header's XCOLORRANGE tag, "LIMITED" or "FULL" in any
// ASCII case; empty where there is none.
std::string_view RangeTag(const stream::Y4mHeader& header) {
  for (const std::string& tag : header.tags) {
    if (tag.size() > kRangeTag.size() && tag.compare(0, kRangeTag.size(), kRangeTag) == 0)
      return std::string_view(tag).substr(kRangeTag.size());
  }
  return "";
}

// A stream marked XCOLORRANGE=LIMITED is limited range, and so is one that
// does not say (players show untagged YUV as limited range); FULL is full
// range, as are raw BGRA frames.
void DescribeRange(const stream::StreamInput& opened, SourceVideo& video) {
  if (!opened.header) return;
  const std::string_view range = RangeTag(*opened.header);
  if (script_names::EqualsIgnoringAsciiCase(range, "FULL")) return;
  if (script_names::EqualsIgnoringAsciiCase(range, "LIMITED")) {
    video.limited_range = true;
    video.limited_range_tag = "XCOLORRANGE=LIMITED";
    return;
  }
  TakeUntaggedAsLimited(video);
}

// With --order only the frames up to the highest one asked for are read, and
// nothing after them is looked at, a raw file's size included: a file and a
// pipe holding the same bytes fare alike
// (TailRule.OrderReadsNothingPastItsHighestFrame).
stream::StreamInput OpenStream(stream::InputFile& input, const InputSettings& settings) {
  if (settings.kind == stream::StreamKind::Bgra) {
    return stream::OpenBgra(
        input, *settings.size, settings.fps.value_or(stream::Rate{}),
        settings.ordered ? stream::RawExtent::FramesRead : stream::RawExtent::WholeInput);
  }
  return stream::OpenY4m(input);
}

SourceVideo Describe(const stream::StreamInput& opened) {
  SourceVideo video;
  video.format = opened.format;
  DescribeRange(opened, video);
  video.top_field_first = opened.header && opened.header->top_field_first;
  video.frame_count = opened.reader->KnownFrameCount();
  video.y4m_header = opened.header;
  return video;
}

}  // namespace

SourceInput OpenStreamSource(stream::InputFile& input, const InputSettings& settings) {
  stream::StreamInput opened = OpenStream(input, settings);
  SourceInput source{Describe(opened), nullptr};
  // The writer upstream can then put a frame's bytes in the pipe ahead of
  // the read.
  input.WidenPipe(opened.format.FrameBytes());
  auto frames = std::make_unique<StreamFrames>(std::move(opened.reader), input, opened.format);
  if (settings.ordered) {
    source.supply = std::make_unique<SpooledSupply>(std::move(frames));
  } else {
    source.supply = std::make_unique<SequentialSupply>(std::move(frames));
  }
  return source;
}

}  // namespace tonewright
