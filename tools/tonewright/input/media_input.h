// A video file opened as a run's source through FFmpeg's libraries: its
// video stream's size, rate, colour range and frame count, and its frames in
// presentation order, each with its own timestamp. The frames keep their
// depth and chroma layout where it is planar YUV, grey or RGB; other layouts
// are converted losslessly to the nearest of those (SourceVideo::conversion
// says so).
#ifndef LEVELWISE_TONEWRIGHT_INPUT_MEDIA_INPUT_H
#define LEVELWISE_TONEWRIGHT_INPUT_MEDIA_INPUT_H

#include "input/input_settings.h"
#include "input/source_input.h"

namespace tonewright {

// Opens INPUT and its video stream (--video-stream chooses), and decodes
// nothing yet. Throws ToolError naming the file.
SourceInput OpenMediaInput(const InputSettings& settings);

}  // namespace tonewright

#endif
