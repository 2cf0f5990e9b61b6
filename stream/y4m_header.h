// The YUV4MPEG2 stream header: "YUV4MPEG2" and space-separated tags, W width,
// H height, F rate N:D, A aspect, I interlacing, C colour format, X extension.
// Every tag is kept as written, in order, so the output header repeats what
// the input said.
#ifndef LEVELWISE_STREAM_Y4M_HEADER_H
#define LEVELWISE_STREAM_Y4M_HEADER_H

#include <string>
#include <string_view>
#include <vector>

#include "stream/stream_format.h"

namespace stream {

struct Y4mHeader {
  FrameSize size;
  Rate rate;  // 25:1 when the header has no F tag
  bool top_field_first = false;
  // From the C tag; 4:2:0 8-bit when there is none.
  Chroma chroma = Chroma::C420;
  int bits = 8;
  std::vector<std::string> tags;
};

// `line` is the header line without its '\n'. Throws StreamError saying what is
// malformed, or which unsupported colour format the stream has.
Y4mHeader ParseY4mHeader(std::string_view line);

std::string FormatY4mHeader(const Y4mHeader& header);

// What each frame's header line starts with; its parameters, if any, follow
// after a space.
inline constexpr std::string_view kFrameTag = "FRAME";

// "4:2:2", "4:2:0 10-bit", "monochrome": what a C tag's value stands for.
std::string DescribeColourFormat(std::string_view value);

// The C tag's value the ffmpeg program writes for a stream of this chroma
// and depth: "420jpeg", "422", "420p10", "mono", "mono16".
std::string ColourTagValue(Chroma chroma, int bits);

}  // namespace stream

#endif
