/*
 * Tests the YUV4MPEG2 header code. ParseY4mHeader turns one header line into size, rate, field
 * order, chroma, depth and the kept tags, and FormatY4mHeader writes the tags back as one line
 * with a newline. Failing lines go through ErrorOf, so each case compares the message as text. The
 * colour tests also check DescribeColourFormat and ColourTagValue against the parser. The last
 * test checks StreamFormat's plane sizes for each chroma and depth.
 */
#include "stream/y4m_header.h"

#include <gtest/gtest.h>

#include "stream/stream_error.h"

namespace stream {
namespace {

// Returns "" when the line parses, so a line that should fail but does not shows as an empty
// message against the expected one. Only StreamError is caught, so any other exception fails the
// test.
std::string ErrorOf(const std::string& line) {
  try {
    ParseY4mHeader(line);
  } catch (const StreamError& error) {
    return error.what();
  }
  return "";
}

TEST(Y4mHeader, ReadsSizeRateAndFieldOrderAndKeepsEveryTag) {
  // The A, C and X tags are checked only through the formatted line, which must match the input
  // exactly, so unparsed tags keep their text and their order.
  const Y4mHeader header = ParseY4mHeader("YUV4MPEG2 W720 H576 F25:1 It A59:54 C420paldv XA=1");
  EXPECT_EQ(header.size.width, 720);
  EXPECT_EQ(header.size.height, 576);
  EXPECT_EQ(header.rate.numerator, 25u);
  EXPECT_EQ(header.rate.denominator, 1u);
  EXPECT_TRUE(header.top_field_first);
  EXPECT_EQ(FormatY4mHeader(header), "YUV4MPEG2 W720 H576 F25:1 It A59:54 C420paldv XA=1\n");
}

TEST(Y4mHeader, ExtraSpacesAreTolerated) {
  // Runs of spaces and a trailing space make no empty tags: the tags are rejoined with single
  // spaces and nothing follows H2.
  EXPECT_EQ(FormatY4mHeader(ParseY4mHeader("YUV4MPEG2  W2   H2 ")), "YUV4MPEG2 W2 H2\n");
}

TEST(Y4mHeader, WithoutARateTheClipRunsAt25) {
  const Y4mHeader header = ParseY4mHeader("YUV4MPEG2 W2 H2");
  EXPECT_EQ(header.rate.numerator, 25u);
  EXPECT_EQ(header.rate.denominator, 1u);
  EXPECT_FALSE(header.top_field_first);
}

struct HeaderError {
  const char* line;
  const char* message;
};

TEST(Y4mHeader, ProblemsAreNamed) {
  // Each case gives the exact message. A numerator of zero ("F0:1") is rejected in the same words
  // as a missing denominator. W and H must both lie from 1 to 32768, checked on either tag.
  const std::vector<HeaderError> cases = {
      {"YUV4MPEG W2 H2",
       "not a YUV4MPEG2 stream: it does not start with \"YUV4MPEG2\"; make one with ffmpeg -i "
       "INPUT -pix_fmt yuv420p -f yuv4mpegpipe -, or give --format bgra --size WxH for raw BGRA "
       "frames"},
      {"YUV4MPEG2W2 H2", "malformed YUV4MPEG2 header: \"YUV4MPEG2\" is not followed by a space"},
      {"YUV4MPEG2 H2", "malformed YUV4MPEG2 header: no W (width) tag"},
      {"YUV4MPEG2 W2", "malformed YUV4MPEG2 header: no H (height) tag"},
      {"YUV4MPEG2 W-2 H2", "malformed YUV4MPEG2 header: tag \"W-2\" is not a size from 1 to 32768"},
      {"YUV4MPEG2 W2 H40000",
       "malformed YUV4MPEG2 header: tag \"H40000\" is not a size from 1 to 32768"},
      {"YUV4MPEG2 W2 H2 F0:1",
       "malformed YUV4MPEG2 header: frame rate \"F0:1\" is not F followed by N:D"},
      {"YUV4MPEG2 W2 H2 F30000:",
       "malformed YUV4MPEG2 header: frame rate \"F30000:\" is not F followed by N:D"},
  };
  for (const HeaderError& c : cases)
    EXPECT_EQ(ErrorOf(c.line), c.message) << c.line;
}

struct ColourCase {
  const char* value;
  const char* described;
};

TEST(Y4mHeader, UnsupportedColourFormatsSayWhatTheyAre) {
  const std::vector<ColourCase> cases = {
      {"411", "4:1:1"},           {"444alpha", "4:4:4 with alpha"}, {"420p8", "4:2:0 8-bit"},
      {"422p17", "4:2:2 17-bit"}, {"mono7", "monochrome 7-bit"},    {"xyz", "unknown"},
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(DescribeColourFormat(c.value), c.described) << c.value;
    // The message must quote the tag as written, followed by its description in parentheses, for
    // example "C411 (4:1:1)".
    const std::string error = ErrorOf(std::string("YUV4MPEG2 W2 H2 C") + c.value);
    EXPECT_NE(error.find(std::string("C") + c.value + " (" + c.described + ")"), std::string::npos)
        << error;
    // Each says how to make a stream the tool takes.
    EXPECT_NE(error.find("; convert it with ffmpeg -i INPUT -pix_fmt yuv420p -f yuv4mpegpipe -"),
              std::string::npos)
        << error;
  }
}

struct AcceptedColour {
  const char* value;
  Chroma chroma;
  int bits;
};

// Every form the ffmpeg program writes for 4:2:0, 4:2:2, 4:4:4 and grey at
// 8 to 16 bits; a header without a C tag is 4:2:0 8-bit. Each reads back
// as the tag a stream of its chroma and depth is written with.
TEST(Y4mHeader, ReadsChromaAndDepthFromTheColourTag) {
  const AcceptedColour cases[] = {
      {"420", Chroma::C420, 8},      {"420jpeg", Chroma::C420, 8}, {"420mpeg2", Chroma::C420, 8},
      {"420paldv", Chroma::C420, 8}, {"420p9", Chroma::C420, 9},   {"420p10", Chroma::C420, 10},
      {"422", Chroma::C422, 8},      {"422p12", Chroma::C422, 12}, {"444", Chroma::C444, 8},
      {"444p16", Chroma::C444, 16},  {"mono", Chroma::Mono, 8},    {"mono10", Chroma::Mono, 10},
      {"mono16", Chroma::Mono, 16},  {"420p14", Chroma::C420, 14},
  };
  for (const AcceptedColour& c : cases) {
    SCOPED_TRACE(c.value);
    // The round trip needs only the same chroma and depth back, not the same text: "420jpeg" and
    // "420paldv" both parse to C420 at 8 bits, and ColourTagValue gives one value for that pair.
    const Y4mHeader header = ParseY4mHeader(std::string("YUV4MPEG2 W2 H2 C") + c.value);
    EXPECT_EQ(header.chroma, c.chroma);
    EXPECT_EQ(header.bits, c.bits);
    const Y4mHeader again =
        ParseY4mHeader("YUV4MPEG2 W2 H2 C" + ColourTagValue(header.chroma, header.bits));
    EXPECT_EQ(again.chroma, c.chroma);
    EXPECT_EQ(again.bits, c.bits);
  }
  // A header with no C tag still gets a chroma and a depth.
  const Y4mHeader plain = ParseY4mHeader("YUV4MPEG2 W2 H2");
  EXPECT_EQ(plain.chroma, Chroma::C420);
  EXPECT_EQ(plain.bits, 8);
}

struct LayoutCase {
  Chroma chroma;
  int bits;
  int chroma_width;
  int chroma_height;
  size_t frame_bytes;
};

// A 5x3 frame: odd sizes round the subsampled chroma up, and samples above
// 8 bits take two bytes.
TEST(StreamFormat, PlacesEachLayoutsPlanes) {
  // For 5x3 the luma plane has 15 samples. 4:2:0 halves both sides, rounding up, to 3x2 = 6 per
  // chroma plane, so 15 + 12 = 27. 4:2:2 halves only the width, to 3x3 = 9, giving 33. 4:4:4 has
  // three full planes, 45. Mono has no chroma planes, 15. Above 8 bits each sample is two bytes,
  // so 10-bit 4:2:0 is 54.
  const LayoutCase cases[] = {
      {Chroma::C420, 8, 3, 2, 15 + 2 * 6},
      {Chroma::C422, 8, 3, 3, 15 + 2 * 9},
      {Chroma::C444, 8, 5, 3, 15 * 3},
      {Chroma::Mono, 8, 0, 0, 15},
      {Chroma::C420, 10, 3, 2, 2 * (15 + 2 * 6)},
      {Chroma::Mono, 16, 0, 0, 30},
  };
  for (const LayoutCase& c : cases) {
    // The rate is left default; the plane sizes do not depend on it.
    const StreamFormat format{StreamKind::Y4m, {5, 3}, {}, c.chroma, c.bits};
    EXPECT_EQ(format.ChromaWidth(), c.chroma_width);
    EXPECT_EQ(format.ChromaHeight(), c.chroma_height);
    EXPECT_EQ(format.FrameBytes(), c.frame_bytes);
  }
}

}  // namespace
}  // namespace stream
