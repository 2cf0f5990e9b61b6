// The stream library on any bytes: the YUV4MPEG2 header parser and frame
// reader, and the raw BGRA reader, each through a seekable input and through
// a pipe, taking frames in each way a caller may. Checked: every failure is
// one printable line, and a header that parses is written back so that it
// parses the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "memory_input.h"
#include "stream/input_file.h"
#include "stream/stream_error.h"
#include "stream/stream_reader.h"
#include "stream/y4m_header.h"

namespace {

using fuzz::FuzzInput;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "stream_fuzzer: %s\n", what.c_str());
  std::abort();
}

void CheckOneLine(const char* message) {
  const std::string text = message;
  if (text.empty()) Fail("an empty error message");
  for (const char c : text) {
    if (c < ' ' || c > '~') Fail("an error message that is not one printable line: " + text);
  }
}

bool SameHeader(const stream::Y4mHeader& a, const stream::Y4mHeader& b) {
  return a.size.width == b.size.width && a.size.height == b.size.height &&
         a.rate.numerator == b.rate.numerator && a.rate.denominator == b.rate.denominator &&
         a.top_field_first == b.top_field_first && a.tags == b.tags;
}

// A header line that parses writes back to one that parses the same.
void CheckHeaderLine(const std::string& line) {
  stream::Y4mHeader header;
  try {
    header = stream::ParseY4mHeader(line);
  } catch (const stream::StreamError& error) {
    CheckOneLine(error.what());
    return;
  }
  const std::string written = stream::FormatY4mHeader(header);
  const std::string line_again = written.substr(0, written.find('\n'));
  try {
    if (!SameHeader(stream::ParseY4mHeader(line_again), header)) {
      Fail("a header written back parses differently: " + line_again);
    }
  } catch (const stream::StreamError& error) {
    Fail(std::string("a header written back does not parse: ") + error.what());
  }
}

enum class Taking { Whole, Pieces, Copied, Skipped };

constexpr int kFramesRead = 6;

// Reads up to a few frames, each taken one way or another.
void ReadFrames(const Taking (&takings)[kFramesRead], stream::StreamInput& opened, bool seekable) {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> buffer;
  std::string parameters;
  for (Taking taking : takings) {
    if (!opened.reader->NextFrame(parameters)) return;
    if (taking == Taking::Skipped && !seekable) taking = Taking::Whole;
    // Pieces are laid out before the bytes come: only for small frames.
    if (taking == Taking::Pieces && opened.format.FrameBytes() > (1u << 20)) {
      taking = Taking::Whole;
    }
    switch (taking) {
      case Taking::Whole:
        opened.reader->ReadFrameBytes(bytes);
        break;
      case Taking::Pieces: {
        bytes.assign(opened.format.FrameBytes(), 0);
        const size_t split = bytes.size() / 3;
        const stream::ByteSpan pieces[] = {{bytes.data(), split},
                                           {bytes.data() + split, bytes.size() - split}};
        opened.reader->ReadFrameBytes(pieces);
        break;
      }
      case Taking::Copied:
        opened.reader->CopyFrameBytes([](stream::ConstByteSpan) {}, buffer);
        break;
      case Taking::Skipped:
        opened.reader->SkipFrameBytes();
        break;
    }
  }
}

void ReadStream(FuzzInput& in) {
  const bool y4m = in.Bool();
  const bool seekable = in.Bool();
  stream::FrameSize size{static_cast<int>(in.In(1, 40)), static_cast<int>(in.In(1, 40))};
  if (in.In(0, 7) == 0) size.width = stream::kLargestDimension;
  const auto extent = in.Bool() ? stream::RawExtent::WholeInput : stream::RawExtent::FramesRead;
  Taking takings[kFramesRead];
  for (Taking& taking : takings)
    taking = static_cast<Taking>(in.In(0, 3));
  const std::string bytes = in.Rest();
  if (y4m) CheckHeaderLine(bytes.substr(0, bytes.find('\n')));

  fuzz::MemoryInput memory(bytes, seekable);
  try {
    stream::InputFile input(memory.path());
    stream::StreamInput opened =
        y4m ? stream::OpenY4m(input) : stream::OpenBgra(input, size, stream::Rate{}, extent);
    ReadFrames(takings, opened, seekable);
  } catch (const stream::StreamError& error) {
    CheckOneLine(error.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  ReadStream(in);
  return 0;
}
