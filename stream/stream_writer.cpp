#include "stream/stream_writer.h"

namespace stream {

void StreamWriter::WriteHeader(const std::optional<Y4mHeader>& header) {
  if (!header) return;
  const std::string text = FormatY4mHeader(*header);
  output_.WriteRecord(text.data(), text.size());
}

// The FRAME line and the planes go out as one record, so a frame counts as
// written whole or not at all (ErrorCases.BadInputIsNamedAndOnlyCompleteFramesAreWritten).
void StreamWriter::WriteFrame(std::string_view parameters, std::span<const ConstByteSpan> pieces) {
  record_.clear();
  if (format_.kind == StreamKind::Y4m) {
    line_.assign(kFrameTag);
    line_.append(parameters);
    line_.push_back('\n');
    record_.emplace_back(reinterpret_cast<const uint8_t*>(line_.data()), line_.size());
  }
  record_.insert(record_.end(), pieces.begin(), pieces.end());
  output_.WriteRecord(record_);
  ++frames_written_;
}

void StreamWriter::WriteFrame(const StoredFrame& frame) {
  const ConstByteSpan bytes(frame.bytes);
  WriteFrame(frame.parameters, std::span<const ConstByteSpan>(&bytes, 1));
}

}  // namespace stream
