#include "y4m_frame_reader.h"

#include "ascii_text.h"
#include "tool_error.h"

namespace {

// Far beyond any real header line, yet a bound on what a stray binary
// input makes the tool read looking for one.
constexpr size_t kLongestLine = 4096;
constexpr std::string_view kFrameTag = "FRAME";

std::string Quoted(const std::string& text) {
  return "\"" + Printable(text.substr(0, 16)) + (text.size() > 16 ? "...\"" : "\"");
}

}  // namespace

Y4mHeader ReadY4mHeader(InputFile& input) {
  const auto line = input.ReadLine(kLongestLine);
  if (!line) throw ToolError(input.name() + ": empty input, no YUV4MPEG2 header");
  try {
    // The tags are checked first, so that any other file is called what it is.
    Y4mHeader header = ParseY4mHeader(line->text);
    if (line->end == InputFile::LineEnd::EndOfInput) {
      throw ToolError("malformed YUV4MPEG2 header: the input ends inside it");
    }
    if (line->end == InputFile::LineEnd::TooLong) {
      throw ToolError("malformed YUV4MPEG2 header: no end of line within " +
                      std::to_string(kLongestLine) + " bytes");
    }
    return header;
  } catch (const ToolError& error) {
    throw ToolError(input.name() + ": " + error.what());
  }
}

Y4mFrameReader::Y4mFrameReader(InputFile& input, const StreamFormat& format)
    : input_(input), format_(format), data_start_(input.seekable() ? input.Tell() : 0) {}

bool Y4mFrameReader::ReadNext(StoredFrame& frame) {
  const auto line = input_.ReadLine(kLongestLine);
  if (!line) return false;
  if (line->end == InputFile::LineEnd::EndOfInput) CutShort(0);
  const std::string_view text = line->text;
  const std::string frame_name = input_.name() + ": frame " + std::to_string(frames_read_);
  if (text.substr(0, kFrameTag.size()) != kFrameTag ||
      (text.size() > kFrameTag.size() && text[kFrameTag.size()] != ' ')) {
    throw ToolError(frame_name + " does not start with a FRAME header (found " +
                    Quoted(line->text) + ")");
  }
  if (line->end == InputFile::LineEnd::TooLong) {
    throw ToolError(frame_name + ": its FRAME header has no end of line within " +
                    std::to_string(kLongestLine) + " bytes");
  }
  frame.parameters = text.substr(kFrameTag.size());
  frame.bytes.resize(format_.FrameBytes());
  const size_t got = input_.Read(frame.bytes.data(), frame.bytes.size());
  if (got < frame.bytes.size()) CutShort(got);
  ++frames_read_;
  return true;
}

std::optional<int64_t> Y4mFrameReader::KnownFrameCount() const {
  const auto size = input_.size();
  // Plain "FRAME\n" headers, as most writers make, give every frame the
  // same length; frames with parameters leave the count unknown.
  const int64_t record = static_cast<int64_t>(format_.FrameBytes() + kFrameTag.size() + 1);
  if (!size || (*size - data_start_) % record != 0) return std::nullopt;
  return (*size - data_start_) / record;
}

void Y4mFrameReader::CutShort(size_t got) const {
  throw ToolError(input_.name() + ": truncated last frame: frame " + std::to_string(frames_read_) +
                  " has " + std::to_string(got) + " of " + std::to_string(format_.FrameBytes()) +
                  " bytes");
}
