#include "output/stream_frame_writer.h"

#include <utility>

#include "shared/frame_layout.h"

namespace tonewright {

// A frame written into a pipe then goes in a few large steps, and the reader
// at the other end takes it while the next frame is filtered.
StreamFrameWriter::StreamFrameWriter(stream::OutputFile& file, const stream::StreamFormat& format,
                                     std::optional<stream::Y4mHeader> header)
    : format_(format), header_(std::move(header)), writer_(file, format) {
  file.WidenPipe(format.FrameBytes());
}

void StreamFrameWriter::WriteHeader() {
  writer_.WriteHeader(header_);
}

void StreamFrameWriter::WriteFrame(const PVideoFrame& frame, const FrameExtras& extras) {
  ListOutputPieces(frame, extras.edge, format_, pieces_);
  writer_.WriteFrame(extras.parameters, pieces_);
}

}  // namespace tonewright
