#include "output/output_writer.h"

#include "filter/frame_layout.h"
#include "stream/stream_error.h"
#include "stream/text.h"
#include "tool_error.h"

namespace tonewright {

OutputWriter::OutputWriter(const std::string& operand, const stream::StreamFormat& format)
    : file_(operand), format_(format), writer_(file_, format) {}

void OutputWriter::WriteHeader(const std::optional<stream::Y4mHeader>& header) {
  writer_.WriteHeader(header);
}

void OutputWriter::WriteFrame(const PVideoFrame& frame, const stream::StoredFrame& source) {
  record_.parameters = source.parameters;
  record_.bytes.clear();
  AppendStreamFrame(frame, source, format_, record_.bytes);
  writer_.WriteFrame(record_);
}

void OutputWriter::Commit() {
  file_.Commit();
}

void OutputWriter::FailAfter(const std::string& problem) {
  std::string message = problem;
  try {
    file_.Commit();
  } catch (const stream::StreamError& error) {
    message += "; " + std::string(error.what());
  }
  throw ToolError(message + "; " + stream::Counted(writer_.frames_written(), "frame") + " written");
}

}  // namespace tonewright
