#include "stream/stream_reader.h"

#include <string>
#include <string_view>

#include "stream/stream_error.h"
#include "stream/text.h"

namespace stream {

namespace {

// Far beyond any real header line, yet a bound on what a stray binary
// input makes the reader read looking for one.
constexpr size_t kLongestLine = 4096;

std::string Quoted(const std::string& text) {
  return "\"" + Printable(text.substr(0, 16)) + (text.size() > 16 ? "...\"" : "\"");
}

Y4mHeader ReadY4mHeader(InputFile& input) {
  const auto line = input.ReadLine(kLongestLine);
  if (!line) throw StreamError(input.name() + ": empty input, no YUV4MPEG2 header");
  try {
    // The tags are checked first, so that any other file is called what it is.
    Y4mHeader header = ParseY4mHeader(line->text);
    if (line->end == InputFile::LineEnd::EndOfInput) {
      throw StreamError("malformed YUV4MPEG2 header: the input ends inside it");
    }
    if (line->end == InputFile::LineEnd::TooLong) {
      throw StreamError("malformed YUV4MPEG2 header: no end of line within " +
                        std::to_string(kLongestLine) + " bytes");
    }
    return header;
  } catch (const StreamError& error) {
    throw StreamError(input.name() + ": " + error.what());
  }
}

class Y4mFrameReader final : public FrameReader {
 public:
  Y4mFrameReader(InputFile& input, const StreamFormat& format)
      : input_(input), format_(format), data_start_(input.seekable() ? input.Tell() : 0) {}

  bool ReadNext(StoredFrame& frame) override {
    const auto line = input_.ReadLine(kLongestLine);
    if (!line) return false;
    if (line->end == InputFile::LineEnd::EndOfInput) CutShort(0);
    const std::string_view text = line->text;
    const std::string frame_name = input_.name() + ": frame " + std::to_string(frames_read_);
    if (text.substr(0, kFrameTag.size()) != kFrameTag ||
        (text.size() > kFrameTag.size() && text[kFrameTag.size()] != ' ')) {
      throw StreamError(frame_name + " does not start with a FRAME header (found " +
                        Quoted(line->text) + ")");
    }
    if (line->end == InputFile::LineEnd::TooLong) {
      throw StreamError(frame_name + ": its FRAME header has no end of line within " +
                        std::to_string(kLongestLine) + " bytes");
    }
    frame.parameters = text.substr(kFrameTag.size());
    frame.bytes.resize(format_.FrameBytes());
    const size_t got = input_.Read(frame.bytes.data(), frame.bytes.size());
    if (got < frame.bytes.size()) CutShort(got);
    ++frames_read_;
    return true;
  }

  std::optional<int64_t> KnownFrameCount() const override {
    const auto size = input_.size();
    // Plain "FRAME\n" headers, as most writers make, give every frame the
    // same length; frames with parameters leave the count unknown.
    const int64_t record = static_cast<int64_t>(format_.FrameBytes() + kFrameTag.size() + 1);
    if (!size || (*size - data_start_) % record != 0) return std::nullopt;
    return (*size - data_start_) / record;
  }

 private:
  [[noreturn]] void CutShort(size_t got) const {
    throw StreamError(input_.name() + ": truncated last frame: frame " +
                      std::to_string(frames_read_) + " has " + std::to_string(got) + " of " +
                      std::to_string(format_.FrameBytes()) + " bytes");
  }

  InputFile& input_;
  StreamFormat format_;
  int64_t data_start_;
  int64_t frames_read_ = 0;
};

std::string NotWholeFrames(const std::string& name, int64_t size, size_t frame_bytes) {
  const auto frame = static_cast<int64_t>(frame_bytes);
  return name + ": size " + Counted(size, "byte") + " is not a whole number of " +
         std::to_string(frame) + "-byte frames (" + Counted(size / frame, "frame") + " and " +
         Counted(size % frame, "byte") + ")";
}

class BgraFrameReader final : public FrameReader {
 public:
  BgraFrameReader(InputFile& input, const StreamFormat& format) : input_(input), format_(format) {
    const auto size = input.size();
    if (size && *size % static_cast<int64_t>(format.FrameBytes()) != 0) {
      throw StreamError(NotWholeFrames(input.name(), *size, format.FrameBytes()));
    }
  }

  bool ReadNext(StoredFrame& frame) override {
    frame.parameters.clear();
    frame.bytes.resize(format_.FrameBytes());
    const size_t got = input_.Read(frame.bytes.data(), frame.bytes.size());
    if (got == 0) return false;
    if (got < frame.bytes.size()) {
      throw StreamError(input_.name() + ": the stream ends inside frame " +
                        std::to_string(frames_read_) + " (" + std::to_string(got) + " of " +
                        std::to_string(frame.bytes.size()) +
                        " bytes): a raw bgra stream must be a whole number of frames");
    }
    ++frames_read_;
    return true;
  }

  std::optional<int64_t> KnownFrameCount() const override {
    const auto size = input_.size();
    if (!size) return std::nullopt;
    return *size / static_cast<int64_t>(format_.FrameBytes());
  }

 private:
  InputFile& input_;
  StreamFormat format_;
  int64_t frames_read_ = 0;
};

}  // namespace

StreamInput OpenY4m(InputFile& input) {
  StreamInput stream;
  stream.header = ReadY4mHeader(input);
  stream.format = {StreamKind::Y4m, stream.header->size, stream.header->rate};
  stream.reader = std::make_unique<Y4mFrameReader>(input, stream.format);
  return stream;
}

StreamInput OpenBgra(InputFile& input, const FrameSize& size, const Rate& rate) {
  StreamInput stream;
  stream.format = {StreamKind::Bgra, size, rate};
  stream.reader = std::make_unique<BgraFrameReader>(input, stream.format);
  return stream;
}

}  // namespace stream
