// The option a mistyped one most likely meant: --dynamicty is --dynamicity,
// --formt is --format. Names compare as the tool reads them, without regard
// to ASCII case and with '-' standing for '_'.
#ifndef LEVELWISE_TONEWRIGHT_COMMAND_NEAREST_NAME_H
#define LEVELWISE_TONEWRIGHT_COMMAND_NEAREST_NAME_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonewright {

// The candidate closest to `typed` by edits (a letter added, dropped,
// changed, or two neighbours swapped), if it is close enough to be a typing
// mistake: one edit for names up to four letters, two beyond. Ties go to the
// earlier candidate.
std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& candidates);

}  // namespace tonewright

#endif
