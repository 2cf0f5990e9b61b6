/*
 * Opens the input as one of two stream kinds: raw BGRA takes its size and rate from the command
 * line, YUV4MPEG2 from its own header.
 */
#include "stream_input.h"

#include "bgra_frame_reader.h"
#include "y4m_frame_reader.h"

StreamInput OpenStream(InputFile& input, const CommandLine& line) {
  StreamInput stream;
  stream.format.kind = line.kind;
  if (line.kind == StreamKind::Bgra) {
    // Raw BGRA needs --size already on the command line, as it is read unchecked.
    stream.format.size = *line.size;
    stream.format.rate = line.fps.value_or(Rate{});
    stream.reader = std::make_unique<BgraFrameReader>(input, stream.format);
    return stream;
  }
  stream.header = ReadY4mHeader(input);
  stream.format.size = stream.header->size;
  stream.format.rate = stream.header->rate;
  stream.reader = std::make_unique<Y4mFrameReader>(input, stream.format);
  return stream;
}
