// What the stream writer writes, the stream reader reads back: the header's
// tags, each frame's FRAME parameters and bytes, for YUV4MPEG2 and raw BGRA,
// odd sizes included. And OUTPUT changes only when it is committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "stream/input_file.h"
#include "stream/output_file.h"
#include "stream/stream_reader.h"
#include "stream/stream_writer.h"
#include "support/scratch_folder.h"

namespace stream {
namespace {

struct RoundTripCase {
  const char* name;
  StreamKind kind;
  FrameSize size;
  std::vector<std::string> parameters;  // per frame, the text after "FRAME"
  std::optional<int64_t> known_count;   // what the file's size tells the reader
};

std::vector<uint8_t> FrameBytes(const StreamFormat& format, int n) {
  std::vector<uint8_t> bytes(format.FrameBytes());
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i * 7 + static_cast<size_t>(n) * 31);
  return bytes;
}

Y4mHeader HeaderFor(const FrameSize& size) {
  Y4mHeader header;
  header.size = size;
  header.rate = {30000, 1001};
  header.tags = {"W" + std::to_string(size.width),
                 "H" + std::to_string(size.height),
                 "F30000:1001",
                 "It",
                 "C420jpeg",
                 "XMARK=7"};
  return header;
}

void Write(const std::string& path, const StreamFormat& format,
           const std::vector<std::string>& parameters) {
  OutputFile output(path);
  StreamWriter writer(output, format);
  writer.WriteHeader(format.kind == StreamKind::Y4m ? std::optional(HeaderFor(format.size))
                                                    : std::nullopt);
  for (size_t n = 0; n < parameters.size(); ++n)
    writer.WriteFrame({parameters[n], FrameBytes(format, static_cast<int>(n))});
  EXPECT_EQ(writer.frames_written(), static_cast<int64_t>(parameters.size()));
  output.Commit();
}

TEST(RoundTrip, TheReaderGetsBackWhatTheWriterWrote) {
  const std::vector<RoundTripCase> cases = {
      {"y4m, plain FRAME lines", StreamKind::Y4m, {4, 2}, {"", "", ""}, 3},
      {"y4m, odd size", StreamKind::Y4m, {5, 3}, {"", ""}, 2},
      {"y4m, frame parameters",
       StreamKind::Y4m,
       {4, 2},
       {" Ip", "", " Itbi XMARK=2"},
       std::nullopt},
      {"bgra", StreamKind::Bgra, {3, 2}, {"", ""}, 2},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const StreamFormat format{c.kind, c.size, Rate{}};
    Write(folder.Path("clip"), format, c.parameters);

    InputFile input(folder.Path("clip"));
    const StreamInput opened =
        c.kind == StreamKind::Y4m ? OpenY4m(input) : OpenBgra(input, c.size, Rate{});
    EXPECT_EQ(opened.format.FrameBytes(), format.FrameBytes());
    if (c.kind == StreamKind::Y4m) {
      ASSERT_TRUE(opened.header);
      EXPECT_EQ(opened.header->tags, HeaderFor(c.size).tags);
      EXPECT_EQ(opened.format.rate.numerator, 30000u);
      EXPECT_TRUE(opened.header->top_field_first);
    } else {
      EXPECT_FALSE(opened.header);
    }
    EXPECT_EQ(opened.reader->KnownFrameCount(), c.known_count);
    StoredFrame frame;
    for (size_t n = 0; n < c.parameters.size(); ++n) {
      ASSERT_TRUE(opened.reader->ReadNext(frame)) << "frame " << n;
      EXPECT_EQ(frame.parameters, c.parameters[n]);
      EXPECT_TRUE(frame.bytes == FrameBytes(format, static_cast<int>(n))) << "frame " << n;
    }
    EXPECT_FALSE(opened.reader->ReadNext(frame));
  }
}

std::vector<std::string> Entries(const ScratchFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
    names.push_back(entry.path().filename().string());
  return names;
}

// The temporary file and the rename: an existing file changes only at
// Commit(), and nothing is left beside it either way.
TEST(OutputFile, OnlyACommittedOutputReplacesTheFile) {
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "not committed");
    ScratchFolder folder;
    folder.Write("out", "the old contents");
    {
      OutputFile output(folder.Path("out"));
      output.WriteRecord("new", 3);
      EXPECT_EQ(folder.Read("out"), "the old contents");
      if (commit) output.Commit();
    }
    EXPECT_EQ(folder.Read("out"), commit ? "new" : "the old contents");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"out"});
  }
}

}  // namespace
}  // namespace stream
