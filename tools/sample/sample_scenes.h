// The sample clip, frame by frame: what the filter is for. A dim, hazy
// evening landscape with a drifting moon; a hard cut to a dark room lit by a
// lamp, with someone walking past; that room fading to black; and a flat
// grey frame at the end, which has no range to stretch. Beside it, a fade-in
// of the same room.
#ifndef LEVELWISE_SAMPLE_SAMPLE_SCENES_H
#define LEVELWISE_SAMPLE_SAMPLE_SCENES_H

#include "pictures/rgb_image.h"

inline constexpr int kSampleWidth = 480;
inline constexpr int kSampleHeight = 270;
inline constexpr int kSampleRate = 25;

// Where each part of the clip starts; the clip ends at kSampleFrames.
inline constexpr int kRoomCut = 30;
inline constexpr int kFadeStart = 60;
inline constexpr int kFlatStart = 85;
inline constexpr int kSampleFrames = 100;

pictures::RgbImage SampleFrame(int n);

// The second clip: the dark room fading in from black, then held, to show
// how the smoothing follows a slow change within one scene.
inline constexpr int kFadeInStart = 10;
inline constexpr int kFadeInLength = 50;
inline constexpr int kFadeInFrames = 90;

pictures::RgbImage FadeInFrame(int n);

// The third clip: the same room lit twice as bright, with black bars above
// and below as in a widescreen film, fading in from black over four seconds
// (frames 10-109, slowly enough that the fade stays one scene) and then held
// still for six. Its black point stays 0 while its white point rises past
// the knee of the target curve, so each frame's own gain first rises and then
// falls back: the smoothing has to follow a gain that comes down.
inline constexpr int kLitFadeInLength = 100;
inline constexpr int kLitFadeInFrames = kFadeInStart + kLitFadeInLength + 150;

pictures::RgbImage LitFadeInFrame(int n);

#endif
