// The output levels a limited-range stream implies. Such a stream, as its
// YUV4MPEG2 header says with XCOLORRANGE=LIMITED, keeps its picture within
// codes 16 (black) to 235 (white), and players clip whatever lies beyond.
// The filter's own defaults, 0 and 255, suit a full-range picture, so on a
// limited-range stream the tool hands the plug-in 16 and 235 for whichever of
// min and max the command line left out. The plug-in's defaults stay as they
// are; a full-range stream, one without the tag and a raw BGRA stream keep
// them.
#ifndef LEVELWISE_TONEWRIGHT_FILTER_COLOUR_RANGE_H
#define LEVELWISE_TONEWRIGHT_FILTER_COLOUR_RANGE_H

#include <optional>
#include <string>
#include <vector>

#include "embedded_host/script_environment.h"
#include "stream/y4m_header.h"

namespace tonewright {

// True when the header's tags say XCOLORRANGE=LIMITED (the value in any
// ASCII case).
bool IsLimitedRange(const stream::Y4mHeader& header);

// Adds min=16 and max=235 to `named` where the stream is limited range and
// the argument is missing, and the function registers an int of that name.
// Returns the line telling the user what was added, or nothing when nothing
// was.
std::optional<std::string> AddLimitedRangeLevels(const std::optional<stream::Y4mHeader>& header,
                                                 const embedded_host::RegisteredFunction& function,
                                                 std::vector<embedded_host::NamedArgument>& named);

}  // namespace tonewright

#endif
