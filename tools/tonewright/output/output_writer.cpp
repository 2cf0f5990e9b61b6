#include "output/output_writer.h"

#include "stream/stream_error.h"
#include "stream/text.h"
#include "tool_error.h"

namespace tonewright {

// A frame written into a pipe then goes in a few large steps, and the reader
// at the other end takes it while the next frame is filtered.
OutputWriter::OutputWriter(const std::string& operand, const stream::StreamFormat& format)
    : file_(operand), format_(format), writer_(file_, format) {
  file_.WidenPipe(format.FrameBytes());
}

void OutputWriter::WriteHeader(const std::optional<stream::Y4mHeader>& header) {
  writer_.WriteHeader(header);
}

void OutputWriter::WriteFrame(const PVideoFrame& frame, const SourceFrame& source) {
  ListOutputPieces(frame, source, format_, pieces_);
  writer_.WriteFrame(source.parameters, pieces_);
}

void OutputWriter::Commit() {
  file_.Commit();
}

void OutputWriter::FailAfter(const std::string& problem) {
  std::string message = problem;
  const bool replaces_existing = file_.replaces_existing();
  try {
    file_.Abandon();
  } catch (const stream::StreamError& error) {
    message += "; " + std::string(error.what());
  }
  if (replaces_existing) {
    message += "; " + file_.name() + " left as it was";
  } else {
    message += "; " + stream::Counted(writer_.frames_written(), "frame") + " written";
  }
  throw ToolError(message);
}

}  // namespace tonewright
