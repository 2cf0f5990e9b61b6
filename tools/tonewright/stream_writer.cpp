/*
 * Writes the filtered stream: the YUV4MPEG2 header once, if the input had one, then each frame as
 * one record built in a reused buffer.
 */
#include "stream_writer.h"

#include <string>

#include "frame_layout.h"

void StreamWriter::WriteHeader(const std::optional<Y4mHeader>& header) {
  if (!header) return;
  const std::string text = FormatY4mHeader(*header);
  output_.WriteRecord(text.data(), text.size());
}

void StreamWriter::WriteFrame(const PVideoFrame& frame, const StoredFrame& source) {
  record_.clear();
  if (format_.kind == StreamKind::Y4m) {
    // The parameters keep their leading space, so empty ones give a plain FRAME line.
    const std::string line = "FRAME" + source.parameters + "\n";
    record_.insert(record_.end(), line.begin(), line.end());
  }
  AppendStreamFrame(frame, source, format_, record_);
  output_.WriteRecord(record_.data(), record_.size());
  ++frames_written_;
}
