/*
 * Tests for ParseCommandLine, which turns an argument list into a CommandLine: the tool's own
 * options, the options passed on to the filter with their text, and the INPUT and OUTPUT operands.
 * The cases cover the defaults when nothing is given, options and operands mixed in any order,
 * "--" ending option parsing, the mistakes that throw UsageError, the video-file options that only
 * some builds accept, and frame rates read as exact fractions.
 */
#include "command/command_line.h"

#include <gtest/gtest.h>

#include "command/tool_options.h"
#include "shared/tool_error.h"

namespace tonewright {
namespace {

using stream::StreamKind;

// With no arguments both operands are "-", the standard streams; the stream kind is YUV4MPEG2 and
// no order is set.
TEST(CommandLine, OperandsDefaultToStandardStreams) {
  const CommandLine line = ParseCommandLine({});
  EXPECT_EQ(line.input, "-");
  EXPECT_EQ(line.output, "-");
  EXPECT_EQ(line.kind, StreamKind::Y4m);
  EXPECT_FALSE(line.order);
}

// Operands may sit between options, and both "--format=bgra" and "--size 640x360" forms are read;
// the rate stays the fraction as written.
TEST(CommandLine, ToolOptionsAndOperandsMixInAnyOrder) {
  const CommandLine line =
      ParseCommandLine({"in.raw", "--format=bgra", "--size", "640x360", "-q", "--fps", "30000/1001",
                        "out.raw", "--order", "3,1", "--plugin", "lib.so"});
  EXPECT_EQ(line.input, "in.raw");
  EXPECT_EQ(line.output, "out.raw");
  EXPECT_EQ(line.kind, StreamKind::Bgra);
  EXPECT_EQ(line.size->width, 640);
  EXPECT_EQ(line.size->height, 360);
  EXPECT_EQ(line.fps->numerator, 30000u);
  EXPECT_EQ(line.fps->denominator, 1001u);
  EXPECT_TRUE(line.quiet);
  EXPECT_EQ(line.order, "3,1");
  EXPECT_EQ(line.plugin, "lib.so");
}

// A value that starts with '-' is still taken as the option's value ("-5" for --min), and a lone
// "-" is the input operand; --end, given last, has no text at all.
TEST(CommandLine, OtherOptionsAreKeptForTheFilterWithTheirText) {
  const CommandLine line = ParseCommandLine({"--min", "-5", "--start-angle=0.2", "-", "--end"});
  ASSERT_EQ(line.filter_options.size(), 3u);
  EXPECT_EQ(line.filter_options[0].name, "min");
  EXPECT_EQ(line.filter_options[0].text, "-5");
  EXPECT_EQ(line.filter_options[1].name, "start-angle");
  EXPECT_EQ(line.filter_options[1].text, "0.2");
  EXPECT_EQ(line.filter_options[2].name, "end");
  EXPECT_FALSE(line.filter_options[2].text);
  EXPECT_EQ(line.input, "-");
}

// After "--" every argument is an operand, so "-q" becomes OUTPUT and quiet stays off.
TEST(CommandLine, DoubleDashEndsOptions) {
  const CommandLine line = ParseCommandLine({"--", "--odd-name.y4m", "-q"});
  EXPECT_EQ(line.input, "--odd-name.y4m");
  EXPECT_EQ(line.output, "-q");
  EXPECT_FALSE(line.quiet);
}

// The cases are three operands, an unknown short option, a value on an option that takes none,
// --order with no value, an unknown format, bgra without a size, sizes with a zero or missing
// part, a zero denominator, --fps without bgra, and decimals that are malformed, negative, zero,
// use a comma or lie out of range.
TEST(CommandLine, MistakesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"a", "b", "c"},
      {"-z"},
      {"--help=yes"},
      {"--order"},
      {"--format", "rgb"},
      {"--format", "bgra"},
      {"--format", "bgra", "--size", "0x4"},
      {"--format", "bgra", "--size", "4x"},
      {"--format", "bgra", "--size", "4x4", "--fps", "25/0"},
      {"--fps", "25"},
      {"--format", "bgra", "--size", "4x4", "--fps", "29."},
      {"--format", "bgra", "--size", "4x4", "--fps", ".5"},
      {"--format", "bgra", "--size", "4x4", "--fps", "29.9.7"},
      {"--format", "bgra", "--size", "4x4", "--fps", "-29.97"},
      {"--format", "bgra", "--size", "4x4", "--fps", "0.0"},
      {"--format", "bgra", "--size", "4x4", "--fps", "29,97"},
      {"--format", "bgra", "--size", "4x4", "--fps", "1.0000000001"},
      {"--format", "bgra", "--size", "4x4", "--fps", "2147483648.5"},
  };
  // The arguments are joined into one line so that a case that fails to throw can be identified.
  for (const auto& args : cases) {
    std::string shown;
    for (const std::string& arg : args)
      shown += arg + " ";
    // While 1.000000001 reads in RatesAreReadExactly, one more decimal digit ("1.0000000001") must
    // throw, as must 2147483648.5, past the 2147483647 that is accepted.
    EXPECT_THROW(ParseCommandLine(args), UsageError) << shown;
  }
}

// Options of video files: the encoder's options in order, each kind of
// stream to leave out, both as often as given.
TEST(CommandLine, VideoFileOptionsAreReadWhereTheBuildHasThem) {
  // --drop-streams is given both as "--drop-streams data" and as "--drop-streams=subtitle", and
  // both values must be kept.
  const std::vector<std::string> args = {
      "in.mkv",         "out.mp4", "--video-stream",         "2",
      "--container",    "mp4",     "--video-codec",          "libx264",
      "--video-option", "crf=20",  "--video-option",         "x264-params=a=b",
      "--drop-streams", "data",    "--drop-streams=subtitle"};
  // In a build without video files, any of these options is a usage error.
  if (!kVideoFiles) {
    EXPECT_THROW(ParseCommandLine(args), UsageError);
    return;
  }
  const CommandLine line = ParseCommandLine(args);
  EXPECT_EQ(line.video_stream, 2);
  EXPECT_EQ(line.container, "mp4");
  EXPECT_EQ(line.video_codec, "libx264");
  using Option = std::pair<std::string, std::string>;
  // Each --video-option is split at its first '=', so "x264-params=a=b" gives the name
  // "x264-params" and the value "a=b"; the options keep the order given.
  EXPECT_EQ(line.video_options, (std::vector<Option>{{"crf", "20"}, {"x264-params", "a=b"}}));
  EXPECT_EQ(line.drop_streams, (std::vector<std::string>{"data", "subtitle"}));
  // These cases run only in a build with video files: an option with no '=', an empty name,
  // dropping the video itself, a negative or non-numeric stream index, and a codec given twice.
  for (const std::vector<std::string>& mistake :
       std::vector<std::vector<std::string>>{{"--video-option", "crf"},
                                             {"--video-option", "=20"},
                                             {"--drop-streams", "video"},
                                             {"--video-stream", "-1"},
                                             {"--video-stream", "one"},
                                             {"--video-codec", "a", "--video-codec", "b"}}) {
    EXPECT_THROW(ParseCommandLine(mistake), UsageError) << mistake[0] << " " << mistake[1];
  }
}

// One rate's text and the fraction it must be read as.
struct RateCase {
  const char* text;
  unsigned numerator;
  unsigned denominator;
};

// A decimal rate is the fraction it spells, in lowest terms; N/D stays as
// written.
TEST(CommandLine, RatesAreReadExactly) {
  // Decimals are reduced: 23.976 is 23976/1000, divided by 8 to 2997/125, and 59.94 is 5994/100,
  // halved to 2997/50; "50/2" is not reduced.
  const std::vector<RateCase> cases = {
      {"29.97", 2997, 100},
      {"23.976", 2997, 125},
      {"25.0", 25, 1},
      {"59.94", 2997, 50},
      {"25", 25, 1},
      {"30000/1001", 30000, 1001},
      {"50/2", 50, 2},
      {"0.5", 1, 2},
      {"1.000000001", 1000000001, 1000000000},
      {"2147483647.0", 2147483647, 1},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.text);
    const CommandLine line =
        ParseCommandLine({"--format", "bgra", "--size", "4x4", "--fps", c.text});
    // ASSERT stops the case before the dereferences below if no rate was read.
    ASSERT_TRUE(line.fps);
    EXPECT_EQ(line.fps->numerator, c.numerator);
    EXPECT_EQ(line.fps->denominator, c.denominator);
  }
}

}  // namespace
}  // namespace tonewright
