// A dark gradient, the material banding shows in: a night sky darkening
// from levels 48 to 16 down the frame, with a faint glow, drawn at 10 bits
// so that each 8-bit level holds four codes of its own. Its 8-bit form is
// the same picture truncated to 8 bits, as an 8-bit source would hold it.
#ifndef LEVELWISE_SAMPLE_DARK_GRADIENT_H
#define LEVELWISE_SAMPLE_DARK_GRADIENT_H

#include <cstdint>
#include <vector>

#include "stream/stream_format.h"

inline constexpr int kGradientWidth = 480;
inline constexpr int kGradientHeight = 270;
inline constexpr int kGradientFrames = 5;

// A grey 4:2:0 frame of the gradient at `bits` (8 or 10), in stream layout.
std::vector<uint8_t> DarkGradientFrame(const stream::StreamFormat& format);

#endif
