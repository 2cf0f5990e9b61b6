// What the stream writer writes, the stream reader reads back: the header's
// tags, each frame's FRAME parameters and bytes, for YUV4MPEG2 and raw BGRA,
// odd sizes and frames larger than the reader's buffer included, whichever
// way the frame's bytes are taken. And OUTPUT changes as each way of ending
// a run promises.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "stream/input_file.h"
#include "stream/output_file.h"
#include "stream/stream_error.h"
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
      {"y4m, frames and lines across the read buffer",
       StreamKind::Y4m,
       {333, 201},
       {"", " Ip", "", " XMARK=" + std::string(300, 'm')},
       std::nullopt},
      {"bgra, frames larger than the read buffer", StreamKind::Bgra, {333, 201}, {"", "", ""}, 3},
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

// However a frame's bytes are taken, they are the same bytes, and a stream
// that ends inside a frame is reported the same way.
enum class Taking { Pieces, Growing, Copied, Skipped };

struct TakingCase {
  const char* name;
  Taking taking;
};

std::vector<uint8_t> Take(FrameReader& reader, Taking taking, size_t frame_bytes) {
  std::vector<uint8_t> bytes;
  switch (taking) {
    case Taking::Pieces: {
      // Three pieces of uneven size, as a host frame's rows would be.
      bytes.resize(frame_bytes);
      const std::vector<ByteSpan> pieces = {ByteSpan(bytes.data(), 5),
                                            ByteSpan(bytes.data() + 5, frame_bytes - 6),
                                            ByteSpan(bytes.data() + frame_bytes - 1, 1)};
      reader.ReadFrameBytes(pieces);
      break;
    }
    case Taking::Growing:
      reader.ReadFrameBytes(bytes);
      break;
    case Taking::Copied: {
      std::vector<uint8_t> chunk;
      reader.CopyFrameBytes(
          [&](ConstByteSpan part) { bytes.insert(bytes.end(), part.begin(), part.end()); }, chunk);
      break;
    }
    case Taking::Skipped:
      reader.SkipFrameBytes();
      break;
  }
  return bytes;
}

TEST(FrameReader, EveryWayOfTakingAFrameGivesItsBytesAndTheSameCut) {
  const std::vector<TakingCase> cases = {{"into pieces", Taking::Pieces},
                                         {"into a growing buffer", Taking::Growing},
                                         {"copied in chunks", Taking::Copied},
                                         {"skipped", Taking::Skipped}};
  const StreamFormat format{StreamKind::Y4m, {400, 300}, Rate{}};  // 180000-byte frames
  for (const TakingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    Write(folder.Path("clip"), format, {"", ""});
    // Cut 1000 bytes into the second frame.
    const std::string whole = folder.Read("clip");
    folder.Write("clip", whole.substr(0, whole.size() - format.FrameBytes() + 1000));
    InputFile input(folder.Path("clip"));
    const StreamInput opened = OpenY4m(input);
    std::string parameters;
    ASSERT_TRUE(opened.reader->NextFrame(parameters));
    const std::vector<uint8_t> first = Take(*opened.reader, c.taking, format.FrameBytes());
    if (c.taking != Taking::Skipped) {
      EXPECT_TRUE(first == FrameBytes(format, 0));
    }
    ASSERT_TRUE(opened.reader->NextFrame(parameters));
    try {
      Take(*opened.reader, c.taking, format.FrameBytes());
      ADD_FAILURE() << "a cut frame was taken whole";
    } catch (const StreamError& error) {
      EXPECT_EQ(std::string(error.what()),
                folder.Path("clip") + ": truncated last frame: frame 1 has 1000 of 180000 bytes");
    }
    EXPECT_EQ(opened.reader->frames_read(), 1);
  }
}

struct EndingCase {
  const char* name;
  bool existed;
  enum { Committed, Abandoned, Dropped } ending;
  std::string left;  // what OUTPUT holds afterwards; "-" when there is none
  OutputFile::KeepPartial keep = OutputFile::KeepPartial::Yes;
  bool appears = false;             // another program makes OUTPUT during the run
  bool through_descriptor = false;  // the bytes go through descriptor()
  std::optional<OutputFile::Left> abandoned = std::nullopt;  // what Abandon says
};

// What each way of ending leaves, for both ways of making the file: with no
// name until the end, and as a hidden temporary file (where the system
// cannot do the first). Nothing else is ever left in the folder.
TEST(OutputFile, CommitAndAbandonLeaveWhatTheyPromise) {
  const std::vector<EndingCase> cases = {
      {"new, committed", false, EndingCase::Committed, "new"},
      {"new, abandoned: the whole records stay", false, EndingCase::Abandoned, "new",
       OutputFile::KeepPartial::Yes, false, false, OutputFile::Left::Partial},
      {"new, dropped (Ctrl-C)", false, EndingCase::Dropped, "-"},
      {"existing, committed", true, EndingCase::Committed, "new"},
      {"existing, abandoned: left as it was", true, EndingCase::Abandoned, "old",
       OutputFile::KeepPartial::Yes, false, false, OutputFile::Left::AsItWas},
      {"existing, dropped", true, EndingCase::Dropped, "old"},
      {"new, all or nothing, abandoned", false, EndingCase::Abandoned, "-",
       OutputFile::KeepPartial::No, false, false, OutputFile::Left::Nothing},
      {"new, all or nothing, committed", false, EndingCase::Committed, "new",
       OutputFile::KeepPartial::No},
      {"new, made by another program meanwhile, abandoned: it stays", false, EndingCase::Abandoned,
       "other", OutputFile::KeepPartial::Yes, true, false, OutputFile::Left::Appeared},
      {"new, written through the descriptor, committed", false, EndingCase::Committed, "new",
       OutputFile::KeepPartial::Yes, false, true},
      {"new, written through the descriptor, abandoned: nothing counts", false,
       EndingCase::Abandoned, "-", OutputFile::KeepPartial::Yes, false, true,
       OutputFile::Left::Nothing},
      {"existing, written through the descriptor, committed", true, EndingCase::Committed, "new",
       OutputFile::KeepPartial::Yes, false, true},
  };
  for (const auto staging : {OutputFile::Staging::Unnamed, OutputFile::Staging::Named}) {
    for (const EndingCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) +
                   (staging == OutputFile::Staging::Unnamed ? ", unnamed" : ", named"));
      ScratchFolder folder;
      if (c.existed) folder.Write("out", "old");
      {
        OutputFile output(folder.Path("out"), staging, c.keep);
        EXPECT_EQ(output.replaces_existing(), c.existed);
        if (c.through_descriptor) {
          ASSERT_EQ(pwrite(output.descriptor(), "new", 3, 0), 3);
        } else {
          output.WriteRecord("new", 3);
        }
        // While it is written, the new file shows in the folder only as a
        // temporary file.
        const size_t visible =
            (c.existed ? 1 : 0) + (staging == OutputFile::Staging::Named ? 1 : 0);
        EXPECT_EQ(Entries(folder).size(), visible);
        if (c.appears) folder.Write("out", "other");
        if (c.ending == EndingCase::Committed) output.Commit();
        if (c.ending == EndingCase::Abandoned) {
          EXPECT_EQ(output.Abandon(), c.abandoned);
        }
      }
      const std::vector<std::string> entries =
          c.left == "-" ? std::vector<std::string>{} : std::vector<std::string>{"out"};
      EXPECT_EQ(Entries(folder), entries);
      if (c.left != "-") {
        EXPECT_EQ(folder.Read("out"), c.left);
      }
    }
  }
}

}  // namespace
}  // namespace stream
