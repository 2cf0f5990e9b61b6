// A YUV4MPEG2 or raw BGRA stream opened as a run's source. A YUV4MPEG2 stream
// states its own size and rate, a raw one has them from the command line;
// the frames are served in stream order, or in any order for an --order
// list.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_STREAM_SOURCE_H
#define LEVELWISE_TONEWRIGHT_INPUT_STREAM_SOURCE_H

#include "input/input_settings.h"
#include "input/source_input.h"
#include "stream/input_file.h"

namespace tonewright {

// Reads and checks the header, and nothing of the frames yet; throws
// stream::StreamError naming the input.
SourceInput OpenStreamSource(stream::InputFile& input, const InputSettings& settings);

}  // namespace tonewright

#endif
