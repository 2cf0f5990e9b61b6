#include "stream/stream_writer.h"

#include <string>

namespace stream {

void StreamWriter::WriteHeader(const std::optional<Y4mHeader>& header) {
  if (!header) return;
  const std::string text = FormatY4mHeader(*header);
  output_.WriteRecord(text.data(), text.size());
}

// The FRAME line and the planes go out as one record, so a frame counts as
// written whole or not at all (ErrorCases.BadInputIsNamedAndOnlyCompleteFramesAreWritten).
void StreamWriter::WriteFrame(const StoredFrame& frame) {
  if (format_.kind == StreamKind::Bgra) {
    output_.WriteRecord(frame.bytes.data(), frame.bytes.size());
  } else {
    const std::string line = std::string(kFrameTag) + frame.parameters + "\n";
    record_.assign(line.begin(), line.end());
    record_.insert(record_.end(), frame.bytes.begin(), frame.bytes.end());
    output_.WriteRecord(record_.data(), record_.size());
  }
  ++frames_written_;
}

}  // namespace stream
