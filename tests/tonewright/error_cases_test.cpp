// Every way a run can fail: one line on stderr naming the problem, the exit
// status, and an output that holds only complete frames. Errors found before
// the run starts leave an existing OUTPUT file as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "expected_output.h"
#include "tool_run.h"

namespace {

const std::string kPrecious = "an existing file the tool must not touch";

struct ErrorCase {
  const char* name;
  std::string input;
  std::vector<std::string> args;
  int status;
  std::string message;  // "{input}" stands for the input's name
  std::string output;   // what OUTPUT holds afterwards; kPrecious: untouched
  bool pipes_too;
};

std::string WithInputName(std::string message, const std::string& name) {
  const size_t at = message.find("{input}");
  if (at != std::string::npos) message.replace(at, 7, name);
  return "tonewright: " + message + "\n";
}

std::vector<std::string> FolderEntries(const ScratchFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const Y4mClip& Clip() {
  static const Y4mClip clip = MakeY4mClip(8, 4, 4, 5);  // 48-byte frames
  return clip;
}

std::string Header(const std::string& tags) {
  return "YUV4MPEG2 W8 H4 " + tags + "\n";
}

std::string FirstFrames(int count) {
  Y4mClip clip = Clip();
  clip.frames.resize(static_cast<size_t>(count));
  return ExpectedY4m(clip, StreamOrder(count), {});
}

std::string Unsupported(const std::string& tag, const std::string& described) {
  return "{input}: unsupported YUV4MPEG2 colour format " + tag + " (" + described +
         "); tonewright takes 4:2:0 8-bit: C420, C420jpeg, C420mpeg2, C420paldv";
}

std::vector<ErrorCase> InputCases() {
  const std::string stream = Clip().Stream();
  const std::string header = Clip().HeaderLine() + "\n";
  return {
      {"empty input", "", {}, 1, "{input}: empty input, no YUV4MPEG2 header", kPrecious, true},
      {"not YUV4MPEG2",
       "RIFF....WAVE",
       {},
       1,
       "{input}: not a YUV4MPEG2 stream: it does not start with \"YUV4MPEG2\"",
       kPrecious,
       true},
      {"no width",
       "YUV4MPEG2 H4 F25:1\n",
       {},
       1,
       "{input}: malformed YUV4MPEG2 header: no W (width) tag",
       kPrecious,
       true},
      {"no height",
       "YUV4MPEG2 W8\n",
       {},
       1,
       "{input}: malformed YUV4MPEG2 header: no H (height) tag",
       kPrecious,
       false},
      {"zero width",
       "YUV4MPEG2 W0 H4\n",
       {},
       1,
       "{input}: malformed YUV4MPEG2 header: tag \"W0\" is not a size from 1 to 32768",
       kPrecious,
       false},
      {"bad rate",
       Header("F25"),
       {},
       1,
       "{input}: malformed YUV4MPEG2 header: frame rate \"F25\" is not F followed by N:D",
       kPrecious,
       false},
      {"header line never ends",
       "YUV4MPEG2 W8 H4 X" + std::string(5000, 'a'),
       {},
       1,
       "{input}: malformed YUV4MPEG2 header: no end of line within 4096 bytes",
       kPrecious,
       false},
      {"header lines ending in CR LF",
       "YUV4MPEG2 W8 H4 F25:1\r\n",
       {},
       1,
       "{input}: malformed YUV4MPEG2 header: the line ends with CR LF; YUV4MPEG2 lines end with "
       "LF alone",
       kPrecious,
       false},
      {"control bytes in a tag are not echoed",
       "YUV4MPEG2 W8\x1b[2J H4\n",
       {},
       1,
       "{input}: malformed YUV4MPEG2 header: tag \"W8?[2J\" is not a size from 1 to 32768",
       kPrecious,
       false},
      {"header cut short",
       "YUV4MPEG2 W8 H4",
       {},
       1,
       "{input}: malformed YUV4MPEG2 header: the input ends inside it",
       kPrecious,
       false},
      {"4:2:2", Header("C422"), {}, 1, Unsupported("C422", "4:2:2"), kPrecious, true},
      {"4:4:4", Header("C444"), {}, 1, Unsupported("C444", "4:4:4"), kPrecious, false},
      {"mono", Header("Cmono"), {}, 1, Unsupported("Cmono", "monochrome"), kPrecious, false},
      {"10-bit",
       Header("C420p10"),
       {},
       1,
       Unsupported("C420p10", "4:2:0 10-bit"),
       kPrecious,
       false},
      {"16-bit 4:4:4",
       Header("C444p16"),
       {},
       1,
       Unsupported("C444p16", "4:4:4 16-bit"),
       kPrecious,
       false},
      {"bad frame header",
       header + "FRAMX\n" + std::string(48, 'x'),
       {},
       1,
       "{input}: frame 0 does not start with a FRAME header (found \"FRAMX\"); 0 frames written",
       header,
       true},
      {"frame header never ends",
       header + "FRAME X" + std::string(5000, 'a'),
       {},
       1,
       "{input}: frame 0: its FRAME header has no end of line within 4096 bytes; 0 frames "
       "written",
       header,
       false},
      {"truncated last frame",
       stream + "FRAME\n" + std::string(10, 'x'),
       {},
       1,
       "{input}: truncated last frame: frame 4 has 10 of 48 bytes; 4 frames written",
       FirstFrames(4),
       true},
      {"frame header cut short",
       stream + "FRA",
       {},
       1,
       "{input}: truncated last frame: frame 4 has 0 of 48 bytes; 4 frames written",
       FirstFrames(4),
       true},
      {"one complete frame then a cut",
       stream.substr(0, header.size() + 54 + 30),
       {},
       1,
       "{input}: truncated last frame: frame 1 has 24 of 48 bytes; 1 frame written",
       FirstFrames(1),
       false},
  };
}

std::vector<ErrorCase> RawCases() {
  const std::vector<std::string> raw = {"--format", "bgra", "--size", "4x2"};  // 32-byte frames
  const BgraClip clip = MakeBgraClip(4, 2, 2, 9);
  const std::string two_frames = clip.Stream();
  return {
      {"raw file not whole frames", two_frames + "abcdef", raw, 1,
       "{input}: size 70 bytes is not a whole number of 32-byte frames (2 frames and 6 bytes)",
       kPrecious, false},
      {"raw file one byte past a frame", two_frames.substr(0, 33), raw, 1,
       "{input}: size 33 bytes is not a whole number of 32-byte frames (1 frame and 1 byte)",
       kPrecious, false},
      {"raw file shorter than a frame", "abc", raw, 1,
       "{input}: size 3 bytes is not a whole number of 32-byte frames (0 frames and 3 bytes)",
       kPrecious, false},
  };
}

std::vector<ErrorCase> ArgumentCases() {
  const std::string stream = Clip().Stream();
  return {
      {"unknown option",
       stream,
       {"--colour", "3"},
       2,
       "unknown option --colour (see --help)",
       kPrecious,
       true},
      {"unknown short option", stream, {"-x"}, 2, "unknown option -x", kPrecious, false},
      {"int given text",
       stream,
       {"--min", "abc"},
       2,
       "--min takes an int, not \"abc\"",
       kPrecious,
       true},
      {"int given a fraction",
       stream,
       {"--dynamicity", "1.5"},
       2,
       "--dynamicity takes an int, not \"1.5\"",
       kPrecious,
       false},
      {"int out of range",
       stream,
       {"--max", "99999999999"},
       2,
       "--max takes an int, not \"99999999999\"",
       kPrecious,
       false},
      {"float given text",
       stream,
       {"--start-angle", "steep"},
       2,
       "--start_angle takes a float, not \"steep\"",
       kPrecious,
       false},
      {"given twice",
       stream,
       {"--min", "1", "--MIN", "2"},
       2,
       "--min is given twice",
       kPrecious,
       false},
      {"empty order item",
       stream,
       {"--order", "1,,2"},
       2,
       "--order: \"\" is not a frame number or a range like 10-20",
       kPrecious,
       false},
      {"negative order number",
       stream,
       {"--order", "-3"},
       2,
       "--order: \"-3\" is not a frame number or a range like 10-20",
       kPrecious,
       false},
      {"order number outside the clip",
       stream,
       {"--order", "0,9,2"},
       1,
       "--order names frame 9, outside the clip (frames 0-3)",
       kPrecious,
       true},
      {"order past the end of any clip",
       stream,
       {"--order", "0,4294967296"},
       1,
       "--order names frame 4294967296, outside the clip",
       kPrecious,
       false},
      {"order stopping before a truncated last frame",
       stream + "FRAME\n" + std::string(10, 'x'),
       {"--order", "1,0"},
       1,
       "{input}: truncated last frame: frame 4 has 10 of 48 bytes; 2 frames written",
       ExpectedY4m(Clip(), {1, 0}, {}),
       true},
      {"tool option given twice",
       stream,
       {"--order", "0", "--order=1"},
       2,
       "--order is given twice",
       kPrecious,
       false},
      {"order range reaching outside",
       stream,
       {"--order", "1,2-7"},
       1,
       "--order names frame 4, outside the clip (frames 0-3)",
       kPrecious,
       true},
      {"bgra without size",
       stream,
       {"--format", "bgra"},
       2,
       "--format bgra needs --size WIDTHxHEIGHT",
       kPrecious,
       false},
      {"size for y4m",
       stream,
       {"--size", "8x4"},
       2,
       "--size and --fps are for --format bgra; a YUV4MPEG2 stream carries its own",
       kPrecious,
       false},
      {"unknown format",
       stream,
       {"--format", "png"},
       2,
       "--format takes y4m or bgra, not \"png\"",
       kPrecious,
       false},
      {"bad size",
       stream,
       {"--format", "bgra", "--size", "8by4"},
       2,
       "--size takes WIDTHxHEIGHT, each 1 to 32768, not \"8by4\"",
       kPrecious,
       false},
      {"bad rate",
       stream,
       {"--format", "bgra", "--size", "8x4", "--fps", "0"},
       2,
       "--fps takes N or N/D with positive whole numbers, not \"0\"",
       kPrecious,
       false},
  };
}

void CheckOnFiles(const ErrorCase& c) {
  SCOPED_TRACE(std::string(c.name) + " on files");
  ScratchFolder folder;
  folder.Write("output.bin", kPrecious);
  const ToolResult result = RunOnFiles(folder, c.input, c.args);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.errors, WithInputName(c.message, folder.Path("input.bin")));
  EXPECT_TRUE(result.output == c.output) << "OUTPUT holds " << result.output.size() << " bytes";
  const std::vector<std::string> left = {"errors.txt", "input.bin", "output.bin", "status.txt"};
  EXPECT_EQ(FolderEntries(folder), left) << "a temporary file was left behind";
}

void CheckThroughPipes(const ErrorCase& c) {
  SCOPED_TRACE(std::string(c.name) + " through pipes");
  ScratchFolder folder;
  const ToolResult result = RunThroughPipes(folder, c.input, c.args);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.errors, WithInputName(c.message, "standard input"));
  const std::string written = c.output == kPrecious ? "" : c.output;
  EXPECT_TRUE(result.output == written) << "the pipe got " << result.output.size() << " bytes";
}

void CheckAll(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    CheckOnFiles(c);
    if (c.pipes_too) CheckThroughPipes(c);
  }
}

TEST(ErrorCases, BadInputIsNamedAndOnlyCompleteFramesAreWritten) {
  CheckAll(InputCases());
}

TEST(ErrorCases, RawInputMustBeWholeFrames) {
  CheckAll(RawCases());
}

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

std::string InFolder(std::string text, const ScratchFolder& folder) {
  for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
    text.replace(at, 5, folder.Path("").substr(0, folder.Path("").size() - 1));
  return text;
}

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

TEST(ErrorCases, AnUnknownMeasureKeywordIsAWarningAndMeansAverage) {
  ScratchFolder folder;
  const ToolResult result = RunOnFiles(folder, Clip().Stream(), {"--p", "medain"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors,
            "tonewright: warning: --p \"medain\" is none of max, average, median; the filter "
            "takes it as average\n");
  EXPECT_TRUE(result.output == ExpectedY4m(Clip(), StreamOrder(4), {{"p", "average"}}));
}

}  // namespace
