#include "stream/y4m_header.h"

#include <gtest/gtest.h>

#include "stream/stream_error.h"

namespace stream {
namespace {

std::string ErrorOf(const std::string& line) {
  try {
    ParseY4mHeader(line);
  } catch (const StreamError& error) {
    return error.what();
  }
  return "";
}

TEST(Y4mHeader, ReadsSizeRateAndFieldOrderAndKeepsEveryTag) {
  const Y4mHeader header = ParseY4mHeader("YUV4MPEG2 W720 H576 F25:1 It A59:54 C420paldv XA=1");
  EXPECT_EQ(header.size.width, 720);
  EXPECT_EQ(header.size.height, 576);
  EXPECT_EQ(header.rate.numerator, 25u);
  EXPECT_EQ(header.rate.denominator, 1u);
  EXPECT_TRUE(header.top_field_first);
  EXPECT_EQ(FormatY4mHeader(header), "YUV4MPEG2 W720 H576 F25:1 It A59:54 C420paldv XA=1\n");
}

TEST(Y4mHeader, ExtraSpacesAreTolerated) {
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
      {"422", "4:2:2"},           {"444", "4:4:4"},
      {"411", "4:1:1"},           {"444alpha", "4:4:4 with alpha"},
      {"mono", "monochrome"},     {"mono16", "monochrome 16-bit"},
      {"420p10", "4:2:0 10-bit"}, {"422p12", "4:2:2 12-bit"},
      {"444p16", "4:4:4 16-bit"}, {"xyz", "unknown"},
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(DescribeColourFormat(c.value), c.described) << c.value;
    const std::string error = ErrorOf(std::string("YUV4MPEG2 W2 H2 C") + c.value);
    EXPECT_NE(error.find(std::string("C") + c.value + " (" + c.described + ")"), std::string::npos)
        << error;
    // Each says how to make a stream the tool takes.
    EXPECT_NE(error.find("; convert it with ffmpeg -i INPUT -pix_fmt yuv420p -f yuv4mpegpipe -"),
              std::string::npos)
        << error;
  }
  for (const char* accepted : {"420", "420jpeg", "420mpeg2", "420paldv"})
    EXPECT_EQ(ErrorOf(std::string("YUV4MPEG2 W2 H2 C") + accepted), "") << accepted;
}

}  // namespace
}  // namespace stream
