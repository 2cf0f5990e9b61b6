// The output levels a limited-range source implies. Such a source (a
// YUV4MPEG2 stream says so with XCOLORRANGE=LIMITED, and untagged YUV is
// taken as one, as players show it) keeps its picture within
// codes 16 (black) to 235 (white), and players clip whatever lies beyond.
// The filter's own defaults, 0 and 255, suit a full-range picture, so on a
// limited-range source the tool hands the plug-in 16 and 235 for whichever
// of min and max the command line left out, by the filter's rule
// (correction/limited_range.h). The plug-in's defaults stay as they are; a
// full-range source, RGB and a raw BGRA stream keep them.
#ifndef LEVELWISE_TONEWRIGHT_FILTER_COLOUR_RANGE_H
#define LEVELWISE_TONEWRIGHT_FILTER_COLOUR_RANGE_H

#include <optional>
#include <string>
#include <vector>

#include "embedded_host/script_environment.h"

namespace tonewright {

// Adds min=16 and max=235 to `named` where the source is limited range and
// the argument is missing, and the function registers an int of that name.
// Returns the line telling the user what was added, naming `tag`, what says
// the source is limited range, or nothing when nothing was.
std::optional<std::string> AddLimitedRangeLevels(bool limited_range, const std::string& tag,
                                                 const embedded_host::RegisteredFunction& function,
                                                 std::vector<embedded_host::NamedArgument>& named);

}  // namespace tonewright

#endif
