// Every way a run can fail: one line on stderr naming the problem, the exit
// status, and what becomes of OUTPUT. A failure before the run starts leaves
// OUTPUT as it was, or absent. A failure during the run leaves an existing
// OUTPUT file byte for byte as it was, and keeps the complete frames written
// so far in a new one or in a pipe, saying how many.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "expected_output.h"
#include "stream/text.h"
#include "tool_run.h"

namespace {

// Written into output.bin before each run aimed at an existing file; finding it unchanged
// afterwards shows OUTPUT was not touched.
const std::string kPrecious = "an existing file the tool must not touch";

// One failing run, checked over an existing file, to a new file and, when pipes_too is set,
// through pipes.
struct ErrorCase {
  const char* name;
  std::string input;
  std::vector<std::string> args;
  // The expected exit status: 1 for bad input or files, 2 for a command line that is wrong on its
  // own.
  int status;
  std::string problem;  // "{input}" stands for the input's name
  // Frames written before a failure during the run; nothing when the run
  // never started.
  std::optional<int> written;
  // Empty for failures before the run, where a new OUTPUT must not exist at all.
  std::string output;  // what a new OUTPUT file or a pipe then holds
  // Whether the case is also run with standard input and output as pipes.
  bool pipes_too;
};

// A failure found before anything is written.
ErrorCase Before(const char* name, std::string input, std::vector<std::string> args, int status,
                 std::string problem, bool pipes_too) {
  // With no written count, ExpectedLine adds no suffix and CheckOnFiles expects no output.bin when
  // none existed before.
  return {name, std::move(input), std::move(args), status, std::move(problem), std::nullopt,
          "",   pipes_too};
}

// A failure after `written` frames, which a new OUTPUT or a pipe keeps.
ErrorCase During(const char* name, std::string input, std::vector<std::string> args,
                 std::string problem, int written, std::string output, bool pipes_too) {
  // A failure during the run always exits with 1.
  return {name,    std::move(input),  std::move(args), 1, std::move(problem),
          written, std::move(output), pipes_too};
}

// Replaces every occurrence of mark; the next search starts after the inserted text, so a
// replacement that holds the mark is not replaced again, e.g. "{input}: x" with "a.bin" gives
// "a.bin: x".
std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
    text.replace(at, mark.size(), by);
  return text;
}

// Where OUTPUT goes: over an existing file, to a new file, or into a pipe.
enum class Target { ExistingFile, NewFile, Pipe };

// Builds the whole stderr line: the problem with {input} filled in, then, for a failure during the
// run, either "; OUTPUT left as it was" over an existing file or the count of frames written for a
// new file or a pipe.
std::string ExpectedLine(const ErrorCase& c, Target target, const std::string& input,
                         const std::string& output) {
  std::string line = Replaced(c.problem, "{input}", input);
  if (c.written) {
    line += target == Target::ExistingFile
                ? "; " + output + " left as it was"
                : "; " + stream::Counted(*c.written, "frame") + " written";
  }
  return "tonewright: " + line + "\n";
}

// Sorted, so it can be compared against a sorted list of the names expected in the folder.
std::vector<std::string> FolderEntries(const ScratchFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Built once and shared by all cases; 48 bytes per frame is 8x4 = 32 luma bytes plus two 4x2
// chroma planes of 8 bytes each.
const Y4mClip& Clip() {
  static const Y4mClip clip = MakeY4mClip(8, 4, 4, 5);  // 48-byte frames
  return clip;
}

// A header alone, with no frames, for cases that fail on the header.
std::string Header(const std::string& tags) {
  return "YUV4MPEG2 W8 H4 " + tags + "\n";
}

// Copies the shared clip and cuts it to its first `count` frames, then gives the expected
// corrected output for those frames in order, the stream a run that stopped after them must leave.
std::string FirstFrames(int count) {
  Y4mClip clip = Clip();
  clip.frames.resize(static_cast<size_t>(count));
  return ExpectedY4m(clip, StreamOrder(count), {});
}

// The conversion command quoted in messages about streams the tool does not take.
const std::string kConvertWith = "ffmpeg -i INPUT -pix_fmt yuv420p -f yuv4mpegpipe -";

// The expected message for an unsupported colour format, with the tag and its description placed
// in.
std::string Unsupported(const std::string& tag, const std::string& described) {
  return "{input}: unsupported YUV4MPEG2 colour format " + tag + " (" + described +
         "); tonewright takes 4:2:0, 4:2:2, 4:4:4 and monochrome at 8 to 16 bits (C420, "
         "C422p10, C444p16, Cmono12, ...); convert it with " +
         kConvertWith;
}

// `stream` is the shared clip's four frames, so frames 0 to 3 are whole and anything appended
// fails as frame 4.
std::vector<ErrorCase> InputCases() {
  const std::string stream = Clip().Stream();
  const std::string header = Clip().HeaderLine() + "\n";
  // In the last case, header plus 54 bytes is frame 0's "FRAME\n" (6) and its 48 bytes; the 30
  // bytes after that are frame 1's 6-byte header and 24 of its 48 bytes, hence "frame 1 has 24 of
  // 48 bytes" with one frame kept.
  return {
      Before("empty input", "", {}, 1, "{input}: empty input, no YUV4MPEG2 header", true),
      Before("not YUV4MPEG2", "RIFF....WAVE", {}, 1,
             "{input}: not a YUV4MPEG2 stream: it does not start with \"YUV4MPEG2\"; make one "
             "with " +
                 kConvertWith + ", or give --format bgra --size WxH for raw BGRA frames",
             true),
      Before("no width", "YUV4MPEG2 H4 F25:1\n", {}, 1,
             "{input}: malformed YUV4MPEG2 header: no W (width) tag", true),
      Before("no height", "YUV4MPEG2 W8\n", {}, 1,
             "{input}: malformed YUV4MPEG2 header: no H (height) tag", false),
      Before("zero width", "YUV4MPEG2 W0 H4\n", {}, 1,
             "{input}: malformed YUV4MPEG2 header: tag \"W0\" is not a size from 1 to 32768",
             false),
      Before("bad rate", Header("F25"), {}, 1,
             "{input}: malformed YUV4MPEG2 header: frame rate \"F25\" is not F followed by N:D",
             false),
      Before("header line never ends", "YUV4MPEG2 W8 H4 X" + std::string(5000, 'a'), {}, 1,
             "{input}: malformed YUV4MPEG2 header: no end of line within 4096 bytes", false),
      Before("header lines ending in CR LF", "YUV4MPEG2 W8 H4 F25:1\r\n", {}, 1,
             "{input}: malformed YUV4MPEG2 header: the line ends with CR LF; YUV4MPEG2 lines end "
             "with LF alone",
             false),
      Before("control bytes in a tag are not echoed", "YUV4MPEG2 W8\x1b[2J H4\n", {}, 1,
             "{input}: malformed YUV4MPEG2 header: tag \"W8?[2J\" is not a size from 1 to 32768",
             false),
      Before("header cut short", "YUV4MPEG2 W8 H4", {}, 1,
             "{input}: malformed YUV4MPEG2 header: the input ends inside it", false),
      Before("4:1:1", Header("C411"), {}, 1, Unsupported("C411", "4:1:1"), true),
      Before("with alpha", Header("C444alpha"), {}, 1, Unsupported("C444alpha", "4:4:4 with alpha"),
             false),
      Before("a depth past 16 bits", Header("C420p17"), {}, 1,
             Unsupported("C420p17", "4:2:0 17-bit"), false),
      During("bad frame header", header + "FRAMX\n" + std::string(48, 'x'), {},
             "{input}: frame 0 does not start with a FRAME header (found \"FRAMX\")", 0, header,
             true),
      During("frame header never ends", header + "FRAME X" + std::string(5000, 'a'), {},
             "{input}: frame 0: its FRAME header has no end of line within 4096 bytes", 0, header,
             false),
      During("truncated last frame", stream + "FRAME\n" + std::string(10, 'x'), {},
             "{input}: truncated last frame: frame 4 has 10 of 48 bytes", 4, FirstFrames(4), true),
      During("frame header cut short", stream + "FRA", {},
             "{input}: truncated last frame: the input ends inside the FRAME header of frame 4 "
             "(found \"FRA\")",
             4, FirstFrames(4), true),
      During("FRAME line without its end of line", stream + "FRAME Ip", {},
             "{input}: truncated last frame: the input ends inside the FRAME header of frame 4 "
             "(found \"FRAME Ip\")",
             4, FirstFrames(4), false),
      During("trailing bytes that are no FRAME line", stream + "xyz", {},
             "{input}: frame 4 does not start with a FRAME header (found \"xyz\")", 4,
             FirstFrames(4), true),
      During("one complete frame then a cut", stream.substr(0, header.size() + 54 + 30), {},
             "{input}: truncated last frame: frame 1 has 24 of 48 bytes", 1, FirstFrames(1), false),
  };
}

// A 4x2 BGRA frame is 4 * 2 * 4 = 32 bytes and two frames are 64; 64 + 6 = 70 is "2 frames and 6
// bytes", and 33 bytes is "1 frame and 1 byte". A raw file's size is checked before the run, so
// these fail before anything is written.
std::vector<ErrorCase> RawCases() {
  const std::vector<std::string> raw = {"--format", "bgra", "--size", "4x2"};  // 32-byte frames
  const BgraClip clip = MakeBgraClip(4, 2, 2, 9);
  const std::string two_frames = clip.Stream();
  return {
      Before("raw file not whole frames", two_frames + "abcdef", raw, 1,
             "{input}: size 70 bytes is not a whole number of 32-byte frames (2 frames and 6 "
             "bytes)",
             false),
      Before("raw file one byte past a frame", two_frames.substr(0, 33), raw, 1,
             "{input}: size 33 bytes is not a whole number of 32-byte frames (1 frame and 1 byte)",
             false),
      Before("raw file shorter than a frame", "abc", raw, 1,
             "{input}: size 3 bytes is not a whole number of 32-byte frames (0 frames and 3 bytes)",
             false),
  };
}

// Usage mistakes exit with 2. A frame number outside this 4-frame clip, whose frames are 0-3,
// exits with 1 because it depends on the input, and the range 2-7 is reported by its first frame
// outside, 4. Numbers past 2147483647 are refused as usage errors whatever the clip.
std::vector<ErrorCase> ArgumentCases() {
  const std::string stream = Clip().Stream();
  return {
      Before("unknown option", stream, {"--colour", "3"}, 2, "unknown option --colour (see --help)",
             true),
      Before("unknown short option", stream, {"-x"}, 2, "unknown option -x", false),
      Before("misspelled filter option", stream, {"--dynamicty", "4"}, 2,
             "unknown option --dynamicty; did you mean --dynamicity? (see --help)", true),
      Before("misspelled filter option with dashes", stream, {"--start-angel", "0.2"}, 2,
             "unknown option --start-angel; did you mean --start_angle? (see --help)", false),
      Before("misspelled tool option", stream, {"--formt", "bgra"}, 2,
             "unknown option --formt; did you mean --format? (see --help)", false),
      Before("misspelled tool option taking no value", stream, {"--qiuet"}, 2,
             "unknown option --qiuet; did you mean --quiet? (see --help)", false),
      Before("int given text", stream, {"--min", "abc"}, 2, "--min takes an int, not \"abc\"",
             true),
      Before("int given a fraction", stream, {"--dynamicity", "1.5"}, 2,
             "--dynamicity takes an int, not \"1.5\"", false),
      Before("int out of range", stream, {"--max", "99999999999"}, 2,
             "--max takes an int, not \"99999999999\"", false),
      Before("float given text", stream, {"--start-angle", "steep"}, 2,
             "--start_angle takes a float, not \"steep\"", false),
      Before("given twice", stream, {"--min", "1", "--MIN", "2"}, 2, "--min is given twice", false),
      Before("empty order item", stream, {"--order", "1,,2"}, 2,
             "--order: \"\" is not a frame number or a range like 10-20", false),
      Before("negative order number", stream, {"--order", "-3"}, 2,
             "--order: \"-3\" is not a frame number or a range like 10-20", false),
      Before("order number outside the clip", stream, {"--order", "0,9,2"}, 1,
             "--order names frame 9, outside the clip (frames 0-3)", true),
      Before("order past the end of any clip", stream, {"--order", "0,4294967296"}, 2,
             "--order: frame 4294967296 is past the largest frame number, 2147483647", false),
      Before("order one past the largest frame number", stream, {"--order", "2147483648"}, 2,
             "--order: frame 2147483648 is past the largest frame number, 2147483647", false),
      Before("order range to past the largest frame number", stream, {"--order", "0-2147483648"}, 2,
             "--order: frame 2147483648 is past the largest frame number, 2147483647", false),
      Before("tool option given twice", stream, {"--order", "0", "--order=1"}, 2,
             "--order is given twice", false),
      Before("order range reaching outside", stream, {"--order", "1,2-7"}, 1,
             "--order names frame 4, outside the clip (frames 0-3)", true),
      Before("bgra without size", stream, {"--format", "bgra"}, 2,
             "--format bgra needs --size WIDTHxHEIGHT", false),
      Before("size for y4m", stream, {"--size", "8x4"}, 2,
             "--size and --fps are for --format bgra; a YUV4MPEG2 stream carries its own", false),
      Before("unknown format", stream, {"--format", "png"}, 2,
             "--format takes y4m or bgra, not \"png\"", false),
      Before("bad size", stream, {"--format", "bgra", "--size", "8by4"}, 2,
             "--size takes WIDTHxHEIGHT, each 1 to 32768, not \"8by4\"", false),
      Before("bad rate", stream, {"--format", "bgra", "--size", "8x4", "--fps", "0"}, 2,
             "--fps takes N, N/D or a decimal such as 29.97, all positive, not \"0\"", false),
      // The plug-in takes any value; the tool refuses what turns every frame
      // white or black, or is no percentage.
      Before("a level below 0", stream, {"--max", "-1"}, 2,
             "--max -1 is no level: levels are 0 to 255", true),
      Before("a level past 255", stream, {"--min", "300"}, 2,
             "--min 300 is no level: levels are 0 to 255", false),
      Before("a knee past the top level", stream, {"--end", "256"}, 2,
             "--end 256 is no level: levels are 0 to 255", false),
      Before("min above max", stream, {"--min", "200", "--max", "100"}, 2,
             "--min 200 is above --max 100", false),
      Before("dynamicity no percentage", stream, {"--dynamicity", "1000"}, 2,
             "--dynamicity 1000 is no percentage: it weighs each frame from 0 to 100", false),
      Before("negative scene", stream, {"--scene", "-5"}, 2,
             "--scene -5 is negative: the threshold is a percentage from 0 (every frame a new scene) up; above 100 no frame is one",
             false),
      Before("min above the max taken for limited range",
             "YUV4MPEG2 W8 H4 F25:1 XCOLORRANGE=LIMITED\n", {"--min", "240"}, 2,
             "--min 240 is above the max of 235 taken for this input; give --max too", false),
  };
}

void CheckOnFiles(const ErrorCase& c, Target target) {
  SCOPED_TRACE(std::string(c.name) +
               (target == Target::ExistingFile ? " over an existing file" : " to a new file"));
  ScratchFolder folder;
  if (target == Target::ExistingFile) folder.Write("output.bin", kPrecious);
  const ToolResult result = RunOnFiles(folder, c.input, c.args);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.errors,
            ExpectedLine(c, target, folder.Path("input.bin"), folder.Path("output.bin")));
  std::vector<std::string> left = {"errors.txt", "input.bin", "status.txt"};
  if (target == Target::ExistingFile) {
    // Over an existing file, even a failure during the run must leave the earlier bytes in place.
    EXPECT_TRUE(result.output == kPrecious) << "OUTPUT holds " << result.output.size() << " bytes";
  } else if (c.written) {
    EXPECT_TRUE(result.output == c.output) << "OUTPUT holds " << result.output.size() << " bytes";
  }
  if (target == Target::ExistingFile || c.written) left.push_back("output.bin");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(FolderEntries(folder), left) << "a temporary file was left behind, or OUTPUT made";
}

// Through pipes the input is named "standard input", and a failure during the run always reports
// the frames written, never "left as it was".
void CheckThroughPipes(const ErrorCase& c) {
  SCOPED_TRACE(std::string(c.name) + " through pipes");
  ScratchFolder folder;
  const ToolResult result = RunThroughPipes(folder, c.input, c.args);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.errors, ExpectedLine(c, Target::Pipe, "standard input", ""));
  EXPECT_TRUE(result.output == c.output) << "the pipe got " << result.output.size() << " bytes";
}

// Every case runs against both file targets; only cases marked pipes_too are also run through
// pipes.
void CheckAll(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    CheckOnFiles(c, Target::ExistingFile);
    CheckOnFiles(c, Target::NewFile);
    if (c.pipes_too) CheckThroughPipes(c);
  }
}

TEST(ErrorCases, BadInputIsNamedAndOnlyCompleteFramesAreWritten) {
  CheckAll(InputCases());
}

TEST(ErrorCases, RawInputMustBeWholeFrames) {
  CheckAll(RawCases());
}

// A pipe's size is not known in advance, so leftover bytes are found only at the end of the
// stream: 70 bytes is two whole 32-byte frames and 6 more, giving status 1 with the two corrected
// frames kept.
TEST(ErrorCases, RawPipeEndingInsideAFrameKeepsTheCompleteFrames) {
  const BgraClip clip = MakeBgraClip(4, 2, 2, 9);
  ScratchFolder folder;
  const ToolResult result =
      RunThroughPipes(folder, clip.Stream() + "abcdef", {"--format", "bgra", "--size", "4x2"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors,
            "tonewright: standard input: the stream ends inside frame 2 (6 of 32 bytes): a raw "
            "bgra stream must be a whole number of frames; 2 frames written\n");
  EXPECT_TRUE(result.output == ExpectedBgra(clip, {0, 1}, {}));
}

TEST(ErrorCases, BadArgumentsAreNamed) {
  CheckAll(ArgumentCases());
}

// Cases whose command line does not fit the INPUT OUTPUT shape above.
struct ShellCase {
  const char* name;
  std::string command;  // "{dir}" stands for the scratch folder
  int status;
  std::string message;  // likewise
};

// folder.Path("") ends in a separator, which is dropped so that "{dir}/x" gets exactly one; with a
// Path("") of D/, "{dir}/x" becomes D/x.
std::string InFolder(const std::string& text, const ScratchFolder& folder) {
  const std::string dir = folder.Path("");
  return Replaced(text, "{dir}", dir.substr(0, dir.size() - 1));
}

// Each case starts with the clip in input.bin and kPrecious in output.bin, and both must be
// unchanged after the run, including when OUTPUT is the input reached through an appending
// redirection.
TEST(ErrorCases, FilesThatCannotBeUsedAreNamed) {
  const std::vector<ShellCase> cases = {
      {"missing input", "{dir}/missing.y4m {dir}/output.bin", 1,
       "cannot open {dir}/missing.y4m: No such file or directory"},
      {"input is a folder", "{dir} {dir}/output.bin", 1, "cannot read {dir}: it is a directory"},
      {"output in a missing folder", "{dir}/input.bin {dir}/no/output.bin", 1,
       "cannot create {dir}/no/output.bin: No such file or directory"},
      {"output is the input", "{dir}/input.bin {dir}/input.bin", 1,
       "OUTPUT is the same file as INPUT ({dir}/input.bin); write to another file"},
      {"output is the input, by redirection", "{dir}/input.bin >>{dir}/input.bin", 1,
       "OUTPUT is the same file as INPUT ({dir}/input.bin); write to another file"},
      {"value missing at the end", "{dir}/input.bin {dir}/output.bin --min", 2,
       "--min needs a value"},
      {"third operand", "{dir}/input.bin {dir}/output.bin {dir}/more", 2,
       "unexpected operand \"{dir}/more\" after INPUT and OUTPUT"},
      {"plug-in that is not there", "--plugin {dir}/none.so {dir}/input.bin {dir}/output.bin", 1,
       "cannot load plug-in {dir}/none.so: {dir}/none.so: cannot open shared object file: No "
       "such file or directory"},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string input = Clip().Stream();
    folder.Write("input.bin", input);
    folder.Write("output.bin", kPrecious);
    // The tool runs through a shell, so its stderr goes to errors.txt and its exit status to
    // status.txt.
    const ToolResult result =
        RunShell(folder, Tool() + " " + InFolder(c.command, folder) + " 2>" +
                             Quote(folder.Path("errors.txt")) + "; echo $? >" +
                             Quote(folder.Path("status.txt")));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.errors, "tonewright: " + InFolder(c.message, folder) + "\n");
    EXPECT_EQ(result.output, kPrecious);
    EXPECT_TRUE(folder.Read("input.bin") == input);
  }
}

// An unknown measure keyword does not stop the run: it exits with 0, warns once, and the frames
// match those corrected with "average".
TEST(ErrorCases, AnUnknownMeasureKeywordIsAWarningAndMeansAverage) {
  ScratchFolder folder;
  const ToolResult result = RunOnFiles(folder, Clip().Stream(), {"--p", "medain"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors,
            "tonewright: warning: --p \"medain\" is none of max, average, median; the filter "
            "takes it as average\n");
  EXPECT_TRUE(result.output == ExpectedY4m(Clip(), StreamOrder(4), {{"p", "average"}}));
}

// Text from outside, in option values, option names, operands, file names
// and the plug-in's words, may hold any byte. Shown as it came, an escape
// sequence would act on the terminal (retitle it, clear it) and a newline
// would split the line, so every such byte shows as '?', in an error and a
// warning alike.
struct OutsideTextCase {
  const char* name;
  std::vector<std::string> args;  // "{dir}" stands for the scratch folder
  int status;
  std::string message;  // likewise
};

TEST(ErrorCases, OutsideTextIsShownPrintable) {
  const std::string in = "{dir}/input.bin";
  const std::string out = "{dir}/output.bin";
  const std::vector<OutsideTextCase> cases = {
      {"--format retitling the terminal",
       {"--format", "y\x1b]0;pwned\a", in, out},
       2,
       "--format takes y4m or bgra, not \"y?]0;pwned?\""},
      {"--size",
       {"--format", "bgra", "--size", "4\x1b[2Jx2", in, out},
       2,
       "--size takes WIDTHxHEIGHT, each 1 to 32768, not \"4?[2Jx2\""},
      {"--fps",
       {"--format", "bgra", "--size", "4x2", "--fps", "\r25", in, out},
       2,
       "--fps takes N, N/D or a decimal such as 29.97, all positive, not \"?25\""},
      {"--order item with a newline",
       {"--order", "1\n2", in, out},
       2,
       "--order: \"1?2\" is not a frame number or a range like 10-20"},
      {"unknown option name",
       {"--col\x1bour", "3", in, out},
       2,
       "unknown option --col?our (see --help)"},
      {"unknown short option", {"-\x1b", in, out}, 2, "unknown option -?"},
      {"filter value", {"--min", "\x1b[31m", in, out}, 2, "--min takes an int, not \"?[31m\""},
      {"missing input named with an escape and a newline",
       {"{dir}/\x1b[2J\nx.y4m", out},
       1,
       "cannot open {dir}/?[2J?x.y4m: No such file or directory"},
      {"output in a missing folder",
       {in, "{dir}/no\x1b/out\n.bin"},
       1,
       "cannot create {dir}/no?/out?.bin: No such file or directory"},
      {"third operand",
       {in, out, "more\x07"},
       2,
       "unexpected operand \"more?\" after INPUT and OUTPUT"},
      {"plug-in path",
       {"--plugin", "{dir}/\x1b[2J.so", in, out},
       1,
       "cannot load plug-in {dir}/?[2J.so: {dir}/?[2J.so: cannot open shared object file: No "
       "such file or directory"},
      {"bytes beyond ASCII",
       {"--format", "y\xc3\xa9\x9b", in, out},
       2,
       "--format takes y4m or bgra, not \"y???\""},
      {"a warning's keyword",
       {"--p", "med\x1b[1m", in, out},
       0,
       "warning: --p \"med?[1m\" is none of max, average, median; the filter takes it as "
       "average"},
  };
  for (const OutsideTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.Write("input.bin", Clip().Stream());
    std::string command = Tool();
    for (const std::string& arg : c.args)
      command += " " + Quote(InFolder(arg, folder));
    const ToolResult result =
        RunShell(folder, command + " 2>" + Quote(folder.Path("errors.txt")) + "; echo $? >" +
                             Quote(folder.Path("status.txt")));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.errors, "tonewright: " + InFolder(c.message, folder) + "\n");
  }
}

// A pipe read with --order is kept in a spool file in $TMPDIR; when that
// cannot be written (here: a file-size limit), the message says where it is.
TEST(ErrorCases, AFailedSpoolWriteNamesItsFolder) {
  ScratchFolder folder;
  const Y4mClip clip = MakeY4mClip(32, 32, 4, 5);  // 1536-byte frames
  folder.Write("input.bin", clip.Stream());
  const std::string spool = folder.Path("spool");
  std::filesystem::create_directory(spool);
  const ToolResult result = RunShell(
      folder, "cat " + Quote(folder.Path("input.bin")) +
                  " | (ulimit -f 1; trap '' XFSZ; TMPDIR=" + Quote(spool) + " exec " + Tool() +
                  " --order 3,0 2>" + Quote(folder.Path("errors.txt")) + "); echo $? >" +
                  Quote(folder.Path("status.txt")) + "; : >" + Quote(folder.Path("output.bin")));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "tonewright: cannot write the spool file for the input in " + spool +
                               ": File too large\n");
}

// A device that takes no byte: the header fails as it is written, and a raw
// stream, which has none, fails on its first frame, written while the next
// is filtered; either way the run stops there and says so.
TEST(ErrorCases, AnOutputThatTakesNothingStopsTheRun) {
  // /dev/full refuses every write with "No space left on device". The expected line is built as
  // for a pipe, so it ends with 0 frames written; the problem has no {input}, so the empty name is
  // never used.
  const BgraClip raw = MakeBgraClip(4, 2, 3, 9);
  const std::vector<ErrorCase> cases = {
      During("YUV4MPEG2", Clip().Stream(), {}, "cannot write /dev/full: No space left on device", 0,
             "", false),
      During("raw", raw.Stream(), {"--format", "bgra", "--size", "4x2"},
             "cannot write /dev/full: No space left on device", 0, "", false),
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.Write("input.bin", c.input);
    std::string command = Tool();
    for (const std::string& arg : c.args)
      command += " " + Quote(arg);
    const ToolResult result =
        RunShell(folder, command + " " + Quote(folder.Path("input.bin")) + " /dev/full 2>" +
                             Quote(folder.Path("errors.txt")) + "; echo $? >" +
                             Quote(folder.Path("status.txt")));
    EXPECT_EQ(result.status, 1);
    // For both the YUV4MPEG2 stream and the raw one, the run must stop on the first write and exit
    // with 1.
    EXPECT_EQ(result.errors, ExpectedLine(c, Target::Pipe, "", ""));
  }
}

}  // namespace
