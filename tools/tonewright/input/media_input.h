// A video file opened as a run's source through FFmpeg's libraries: its
// video stream's size, rate, colour range and frame count, and its frames in
// presentation order, each with its own timestamp. The frames reach the
// filter as 4:2:0 8-bit or BGRA, converted where the file holds another
// format (SourceVideo::conversion says so).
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
