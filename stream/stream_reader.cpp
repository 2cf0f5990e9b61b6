/*
 * Reads YUV4MPEG2 or raw BGRA streams from an InputFile one frame at a time. OpenY4m parses the
 * stream header and builds a Y4mFrameReader, while OpenBgra builds a BgraFrameReader, which has no
 * header and checks at construction that a whole-input stream's known size is a whole number of
 * frames. For each frame the caller calls NextFrame and then exactly one of ReadFrameBytes,
 * CopyFrameBytes or SkipFrameBytes; ReadNext does the first two together. Each of those ends by
 * counting the frame in frames_read_, or throwing through the kind's CutShort when the input ends
 * early, so frames_read_ is both the count so far and the number of the frame that errors name.
 */
#include "stream/stream_reader.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "stream/stream_error.h"
#include "stream/text.h"

namespace stream {

namespace {

// Far beyond any real header line, yet a bound on what a stray binary
// input makes the reader read looking for one.
constexpr size_t kLongestLine = 4096;

// A frame read into a growing buffer starts with this much room and doubles
// it as bytes keep coming.
constexpr size_t kFirstGrowth = 64 * 1024;

// The chunk a frame is copied through.
constexpr size_t kCopyChunk = 1024 * 1024;

std::string Quoted(const std::string& text) {
  // Shows at most 16 characters of a found line, made printable: a 20-character line shows its
  // first 16 followed by `..."`.
  return "\"" + Printable(text.substr(0, 16)) + (text.size() > 16 ? "...\"" : "\"");
}

Y4mHeader ReadY4mHeader(InputFile& input) {
  std::string text;
  const auto end = input.ReadLine(kLongestLine, text);
  if (!end) throw StreamError(input.name() + ": empty input, no YUV4MPEG2 header");
  try {
    // The tags are checked first, so that any other file is called what it is.
    Y4mHeader header = ParseY4mHeader(text);
    // Checked only after parsing succeeds, so a header whose tags are wrong is reported as such
    // even when it is also cut off or too long.
    if (*end == InputFile::LineEnd::EndOfInput) {
      throw StreamError("malformed YUV4MPEG2 header: the input ends inside it");
    }
    if (*end == InputFile::LineEnd::TooLong) {
      throw StreamError("malformed YUV4MPEG2 header: no end of line within " +
                        std::to_string(kLongestLine) + " bytes");
    }
    return header;
  } catch (const StreamError& error) {
    // Every failure, the parser's included, is prefixed with the input's name.
    throw StreamError(input.name() + ": " + error.what());
  }
}

class Y4mFrameReader final : public FrameReader {
 public:
  Y4mFrameReader(InputFile& input, const StreamFormat& format)
      : FrameReader(input, format), data_start_(input.seekable() ? input.Tell() : 0) {}

  bool NextFrame(std::string& parameters) override {
    const auto end = input_.ReadLine(kLongestLine, line_);
    if (!end) return false;
    const std::string_view text = line_;
    // "FRAME" must be the whole line or be followed by a space, so a line such as "FRAMES" is not
    // taken for a header.
    const bool tagged = text.starts_with(kFrameTag) &&
                        (text.size() == kFrameTag.size() || text[kFrameTag.size()] == ' ');
    // "FRA" at the very end is a FRAME line cut short, not another line.
    const bool cut_in_tag = *end == InputFile::LineEnd::EndOfInput && kFrameTag.starts_with(text);
    if (!tagged && !cut_in_tag) {
      throw StreamError(FrameName() + " does not start with a FRAME header (found " +
                        Quoted(line_) + ")");
    }
    // Reached only for a tagged or cut line: a FRAME line with no line end is the start of a frame
    // whose bytes never came.
    if (*end == InputFile::LineEnd::EndOfInput) {
      throw StreamError(input_.name() +
                        ": truncated last frame: the input ends inside the FRAME header of frame " +
                        std::to_string(frames_read_) + " (found " + Quoted(line_) + ")");
    }
    if (*end == InputFile::LineEnd::TooLong) {
      throw StreamError(FrameName() + ": its FRAME header has no end of line within " +
                        std::to_string(kLongestLine) + " bytes");
    }
    // The parameters keep their leading space: "FRAME Ip" gives " Ip".
    parameters.assign(text.substr(kFrameTag.size()));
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
  std::string FrameName() const {
    return input_.name() + ": frame " + std::to_string(frames_read_);
  }

  [[noreturn]] void CutShort(size_t got) const override {
    throw StreamError(input_.name() + ": truncated last frame: frame " +
                      std::to_string(frames_read_) + " has " + std::to_string(got) + " of " +
                      std::to_string(format_.FrameBytes()) + " bytes");
  }

  int64_t data_start_;
  std::string line_;
};

std::string NotWholeFrames(const std::string& name, int64_t size, size_t frame_bytes) {
  const auto frame = static_cast<int64_t>(frame_bytes);
  // A 10-byte input of 4-byte frames reads "... (2 frames and 2 bytes)".
  return name + ": size " + Counted(size, "byte") + " is not a whole number of " +
         std::to_string(frame) + "-byte frames (" + Counted(size / frame, "frame") + " and " +
         Counted(size % frame, "byte") + ")";
}

class BgraFrameReader final : public FrameReader {
 public:
  BgraFrameReader(InputFile& input, const StreamFormat& format, RawExtent extent)
      : FrameReader(input, format) {
    const auto size = input.size();
    // Only when the stream is the whole input and its size is known; otherwise a partial last
    // frame is caught by CutShort when it is read.
    if (extent == RawExtent::WholeInput && size &&
        *size % static_cast<int64_t>(format.FrameBytes()) != 0) {
      throw StreamError(NotWholeFrames(input.name(), *size, format.FrameBytes()));
    }
  }

  bool NextFrame(std::string& parameters) override {
    parameters.clear();
    // With no FRAME lines, a frame starts wherever the input has not yet ended.
    return !input_.AtEnd();
  }

  std::optional<int64_t> KnownFrameCount() const override {
    const auto size = input_.size();
    if (!size) return std::nullopt;
    // Truncating division: any trailing bytes are not counted as a frame.
    return *size / static_cast<int64_t>(format_.FrameBytes());
  }

 private:
  [[noreturn]] void CutShort(size_t got) const override {
    throw StreamError(input_.name() + ": the stream ends inside frame " +
                      std::to_string(frames_read_) + " (" + std::to_string(got) + " of " +
                      std::to_string(format_.FrameBytes()) +
                      " bytes): a raw bgra stream must be a whole number of frames");
  }
};

}  // namespace

void FrameReader::Finish(size_t got) {
  // A short frame never counts: CutShort throws before frames_read_ moves on.
  if (got < format_.FrameBytes()) CutShort(got);
  ++frames_read_;
}

void FrameReader::ReadFrameBytes(std::span<const ByteSpan> pieces) {
  Finish(input_.Read(pieces));
}

void FrameReader::ReadFrameBytes(std::vector<uint8_t>& bytes) {
  const size_t whole = format_.FrameBytes();
  bytes.clear();
  size_t growth = kFirstGrowth;
  while (bytes.size() < whole) {
    const size_t at = bytes.size();
    const size_t want = std::min(growth, whole - at);
    // Capacity at least doubles while it grows but never exceeds the frame size, so the bytes are
    // moved only a few times.
    if (bytes.capacity() < at + want) bytes.reserve(std::min(whole, std::max(at + want, 2 * at)));
    bytes.resize(at + want);
    // Reads grow from 64 KiB, doubling each round, so an input that ends early costs memory only
    // for what arrived; a 200 KiB frame is read as 64, 128, then 8 KiB.
    const size_t got = input_.Read(bytes.data() + at, want);
    if (got < want) {
      bytes.resize(at + got);
      break;
    }
    growth *= 2;
  }
  Finish(bytes.size());
}

void FrameReader::CopyFrameBytes(const std::function<void(ConstByteSpan)>& sink,
                                 std::vector<uint8_t>& buffer) {
  const size_t whole = format_.FrameBytes();
  buffer.resize(std::min(whole, kCopyChunk));
  size_t done = 0;
  while (done < whole) {
    const size_t want = std::min(buffer.size(), whole - done);
    const size_t got = input_.Read(buffer.data(), want);
    // The sink gets each chunk as it arrives, including the short last one, before Finish reports
    // the truncation.
    sink(ConstByteSpan(buffer.data(), got));
    done += got;
    if (got < want) break;
  }
  Finish(done);
}

void FrameReader::SkipFrameBytes() {
  const auto whole = static_cast<int64_t>(format_.FrameBytes());
  const int64_t left = input_.Remaining().value_or(0);
  // The whole frame must remain before the position moves, so a truncated last frame is reported
  // with the bytes it does have rather than seeked past.
  if (left < whole) CutShort(static_cast<size_t>(left));
  input_.Seek(input_.Tell() + whole);
  ++frames_read_;
}

bool FrameReader::ReadNext(StoredFrame& frame) {
  if (!NextFrame(frame.parameters)) return false;
  ReadFrameBytes(frame.bytes);
  return true;
}

StreamInput OpenY4m(InputFile& input) {
  StreamInput stream;
  stream.header = ReadY4mHeader(input);
  stream.format = {StreamKind::Y4m, stream.header->size, stream.header->rate, stream.header->chroma,
                   stream.header->bits};
  stream.reader = std::make_unique<Y4mFrameReader>(input, stream.format);
  return stream;
}

StreamInput OpenBgra(InputFile& input, const FrameSize& size, const Rate& rate, RawExtent extent) {
  StreamInput stream;
  stream.format = {StreamKind::Bgra, size, rate};
  stream.reader = std::make_unique<BgraFrameReader>(input, stream.format, extent);
  return stream;
}

}  // namespace stream
