// The input stream's format, from its YUV4MPEG2 header or from --size and
// --fps for raw BGRA, and the reader for its frames.
#ifndef LEVELWISE_TONEWRIGHT_STREAM_INPUT_H
#define LEVELWISE_TONEWRIGHT_STREAM_INPUT_H

#include <memory>
#include <optional>

#include "command_line.h"
#include "frame_reader.h"
#include "input_file.h"
#include "stream_format.h"
#include "y4m_header.h"

struct StreamInput {
  StreamFormat format;
  std::optional<Y4mHeader> header;  // YUV4MPEG2 only
  std::unique_ptr<FrameReader> reader;
};

// Reads the header, if the format has one; throws ToolError for a bad one.
StreamInput OpenStream(InputFile& input, const CommandLine& line);

#endif
