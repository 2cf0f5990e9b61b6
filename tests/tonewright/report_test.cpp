// --report and --plot tell what the plug-in did. Every output frame is
// rebuilt from its input frame and the report's black_point_used, gain and
// corrected alone, with the min and max the run was given, through the
// independent reference filter's tables, and must equal the frame the tool
// wrote; the frame's own levels are worked out here from its samples. Then the files' safety:
// refused before any frame when they cannot be written, kept like OUTPUT after a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "end_to_end/reference_filter.h"
#include "expected_output.h"
#include "report_rows.h"
#include "test_streams.h"
#include "tool_run.h"

namespace {

// A test clip in either format, with the stream bytes of each frame.
struct Clip {
  bool bgra = false;
  int width = 0;
  int height = 0;
  std::vector<Bytes> frames;
  std::string stream;
  std::vector<std::string> format_args;
};

// Frames listed in `flat` hold one level only (and neutral chroma): alone
// they are not stretched, so their first request after a cut is copied.
Clip MakeClip(bool bgra, int width, int height, int count, const std::vector<int>& flat) {
  Clip clip{bgra, width, height, {}, {}, {}};
  if (bgra) {
    BgraClip raw = MakeBgraClip(width, height, count, 11);
    for (int n : flat)
      std::fill(raw.frames[n].begin(), raw.frames[n].end(), uint8_t{60});
    clip.frames = raw.frames;
    clip.stream = raw.Stream();
    clip.format_args = {"--format", "bgra", "--size",
                        std::to_string(width) + "x" + std::to_string(height)};
  } else {
    Y4mClip y4m = MakeY4mClip(width, height, count, 11);
    const size_t luma = static_cast<size_t>(width) * height;
    for (int n : flat) {
      std::fill(y4m.frames[n].begin(), y4m.frames[n].begin() + static_cast<ptrdiff_t>(luma),
                uint8_t{60});
      std::fill(y4m.frames[n].begin() + static_cast<ptrdiff_t>(luma), y4m.frames[n].end(),
                uint8_t{128});
    }
    clip.frames = y4m.frames;
    clip.stream = y4m.Stream();
  }
  return clip;
}

size_t FrameBytes(const Clip& clip) {
  const size_t pixels = static_cast<size_t>(clip.width) * clip.height;
  if (clip.bgra) return pixels * 4;
  return pixels + 2 * static_cast<size_t>((clip.width + 1) / 2) * ((clip.height + 1) / 2);
}

// The frames of an output stream (the test clips carry no FRAME parameters).
std::vector<Bytes> OutputFrames(const Clip& clip, const std::string& output) {
  std::vector<Bytes> frames;
  size_t at = clip.bgra ? 0 : output.find('\n') + 1;
  const std::string frame_header = clip.bgra ? "" : "FRAME\n";
  while (at < output.size()) {
    EXPECT_EQ(output.compare(at, frame_header.size(), frame_header), 0);
    at += frame_header.size();
    const auto begin = output.begin() + static_cast<ptrdiff_t>(at);
    at += FrameBytes(clip);
    if (at > output.size()) break;
    frames.emplace_back(begin, output.begin() + static_cast<ptrdiff_t>(at));
  }
  return frames;
}

// The output frame as the report says it was made: B, G and R or luma
// through the level map, the chroma a host frame holds through the chroma
// map, alpha and the extra chroma of odd sizes as they came; the frame itself
// when it was not corrected.
Bytes Rebuilt(const Clip& clip, const Bytes& input, const Row& row, int min, int max) {
  if (!row.corrected) return input;
  const ReferenceMap level = ReferenceLevelMap(row.black_point_used, row.gain, min, max);
  Bytes output = input;
  if (clip.bgra) {
    for (size_t i = 0; i < input.size(); ++i) {
      if (i % 4 != 3) output[i] = level[input[i]];
    }
    return output;
  }
  const ReferenceMap chroma = ReferenceChromaMap(row.gain);
  const size_t luma = static_cast<size_t>(clip.width) * clip.height;
  for (size_t i = 0; i < luma; ++i)
    output[i] = level[input[i]];
  const size_t chroma_width = static_cast<size_t>((clip.width + 1) / 2);
  const size_t chroma_bytes = chroma_width * static_cast<size_t>((clip.height + 1) / 2);
  for (size_t plane = luma; plane < luma + 2 * chroma_bytes; plane += chroma_bytes) {
    for (size_t y = 0; y < static_cast<size_t>(clip.height / 2); ++y) {
      for (size_t x = 0; x < static_cast<size_t>(clip.width / 2); ++x) {
        const size_t i = plane + y * chroma_width + x;
        output[i] = chroma[input[i]];
      }
    }
  }
  return output;
}

struct Levels {
  int black_point;
  int white_point;
  int measured_level;
};

// A frame's own levels, from its samples: black and white point over luma or
// over B, G and R; the measured level over luma or each pixel's brightest
// channel: that brightest level, the mean rounded down, or the lower median.
Levels OwnLevels(const Clip& clip, const Bytes& frame, const std::string& measure) {
  std::vector<int> samples;
  std::vector<int> measures;
  const size_t pixels = static_cast<size_t>(clip.width) * clip.height;
  for (size_t p = 0; p < pixels; ++p) {
    if (clip.bgra) {
      const int b = frame[4 * p];
      const int g = frame[4 * p + 1];
      const int r = frame[4 * p + 2];
      samples.insert(samples.end(), {b, g, r});
      measures.push_back(std::max({b, g, r}));
    } else {
      samples.push_back(frame[p]);
      measures.push_back(frame[p]);
    }
  }
  const auto [black, white] = std::minmax_element(samples.begin(), samples.end());
  std::sort(measures.begin(), measures.end());
  int measured = *white;
  if (measure == "average") {
    measured = std::accumulate(measures.begin(), measures.end(), 0) / static_cast<int>(pixels);
  } else if (measure == "median") {
    measured = measures[pixels / 2 - 1];
  }
  return {*black, *white, measured};
}

struct ReportCase {
  const char* name;
  bool bgra;
  int width;
  int height;
  int frames;
  std::vector<int> flat;
  std::vector<std::string> args;  // filter options and --order
  std::vector<int> order;         // the requests that --order makes
  std::string measure = "max";
  int min = 0;
  int max = 255;
};

std::vector<ReportCase> Cases() {
  return {
      {"y4m, defaults, repeats and backward runs",
       false,
       16,
       8,
       8,
       {6},
       {"--order", "7-5,5,0-3,3-1,6,6"},
       {7, 6, 5, 5, 0, 1, 2, 3, 3, 2, 1, 6, 6}},
      {"y4m, odd size, median, min and max",
       false,
       7,
       5,
       6,
       {},
       {"--p", "median", "--min", "16", "--max", "235", "--dynamicity", "50", "--order",
        "2,2,0-5,5-0"},
       {2, 2, 0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0},
       "median",
       16,
       235},
      {"y4m, every setting",
       false,
       12,
       6,
       6,
       {3},
       {"--p", "Average", "--start", "10", "--end", "200", "--start-angle", "0.3", "--end_angle",
        "1", "--scene", "10", "--order", "0-5,4-0"},
       {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0},
       "average"},
      {"bgra, defaults, repeats and backward runs",
       true,
       6,
       4,
       6,
       {2},
       {"--order", "5-0,0,0,3-4"},
       {5, 4, 3, 2, 1, 0, 0, 0, 3, 4}},
      {"bgra, odd size, average, no smoothing",
       true,
       5,
       3,
       5,
       {},
       {"--p", "average", "--scene", "0", "--dynamicity", "30", "--order", "4-0,2"},
       {4, 3, 2, 1, 0, 2},
       "average"},
  };
}

// The tool on files, with --report and --plot beside OUTPUT.
ToolResult RunWithReport(const ScratchFolder& folder, const Clip& clip,
                         const std::vector<std::string>& args) {
  std::vector<std::string> all = clip.format_args;
  all.insert(all.end(), args.begin(), args.end());
  all.insert(all.end(), {"--report", folder.Path("report.csv"), "--plot", folder.Path("plot.png")});
  return RunOnFiles(folder, clip.stream, all);
}

// The PNG signature, then the IHDR chunk's width and height.
void ExpectPngOfSize(const std::string& png, uint32_t width, uint32_t height) {
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  const auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = at; i < at + 4; ++i)
      value = value << 8 | static_cast<uint8_t>(png[i]);
    return value;
  };
  EXPECT_EQ(word(16), width);
  EXPECT_EQ(word(20), height);
}

TEST(Report, EveryOutputFrameIsRebuiltFromItsInputAndTheReportAlone) {
  int copied = 0;
  int scene_changes = 0;
  int blended = 0;
  for (const ReportCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Clip clip = MakeClip(c.bgra, c.width, c.height, c.frames, c.flat);
    ScratchFolder folder;
    const ToolResult result = RunWithReport(folder, clip, c.args);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const std::vector<Row> rows = ReadReport(folder.Read("report.csv"));
    const std::vector<Bytes> output = OutputFrames(clip, result.output);
    ASSERT_EQ(rows.size(), c.order.size());
    ASSERT_EQ(output.size(), c.order.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE("request " + std::to_string(i));
      const Row& row = rows[i];
      const Bytes& input = clip.frames[static_cast<size_t>(c.order[i])];
      EXPECT_EQ(row.request, static_cast<int64_t>(i));
      EXPECT_EQ(row.frame, c.order[i]);
      const Levels own = OwnLevels(clip, input, c.measure);
      EXPECT_EQ(row.black_point, own.black_point);
      EXPECT_EQ(row.white_point, own.white_point);
      EXPECT_EQ(row.measured_level, own.measured_level);
      char reprinted[32];
      std::snprintf(reprinted, sizeof(reprinted), "%.17g", row.gain);
      EXPECT_EQ(row.gain_text, reprinted);
      // A new scene takes the frame's own black point.
      if (row.scene_change && row.corrected) {
        EXPECT_EQ(row.black_point_used, row.black_point);
      }
      EXPECT_TRUE(Rebuilt(clip, input, row, c.min, c.max) == output[i]);
      copied += row.corrected ? 0 : 1;
      scene_changes += row.scene_change ? 1 : 0;
      blended += row.scene_change ? 0 : 1;
    }
    EXPECT_TRUE(rows.front().scene_change) << "a fresh filter starts a scene";
    ExpectPngOfSize(folder.Read("plot.png"), 1200, 600);
  }
  // The cases reach every kind of row.
  EXPECT_GT(copied, 0);
  EXPECT_GT(scene_changes, 0);
  EXPECT_GT(blended, 0);
}

// The same run with the input from a pipe and the report on standard output
// gives the same report and frames.
TEST(Report, GoesToStandardOutputWhenTheFramesGoToAFile) {
  const ReportCase c = Cases().front();
  const Clip clip = MakeClip(c.bgra, c.width, c.height, c.frames, c.flat);
  ScratchFolder files;
  ASSERT_EQ(RunWithReport(files, clip, c.args).status, 0);
  ScratchFolder piped;
  piped.Write("input.bin", clip.stream);
  std::string args;
  for (const std::string& arg : c.args)
    args += " " + Quote(arg);
  const ToolResult result = RunShell(
      piped, "cat " + Quote(piped.Path("input.bin")) + " | " + Tool() + args + " --report - - " +
                 Quote(piped.Path("frames.bin")) + " >" + Quote(piped.Path("output.bin")) + " 2>" +
                 Quote(piped.Path("errors.txt")) + "; echo $? >" + Quote(piped.Path("status.txt")));
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.output, files.Read("report.csv"));
  EXPECT_TRUE(piped.Read("frames.bin") == files.Read("output.bin"));
}

// A device is no file to protect: the frames and the report may both be
// thrown away while the plot is kept.
TEST(Report, ADeviceMayTakeTheFramesAndTheReportAlike) {
  ScratchFolder folder;
  folder.Write("input.bin", MakeY4mClip(8, 4, 3, 5).Stream());
  const ToolResult result = RunToolLine(folder, Quote(folder.Path("input.bin")) +
                                                    " /dev/null --report /dev/null --plot " +
                                                    Quote(folder.Path("plot.png")));
  EXPECT_EQ(result.status, 0) << result.errors;
  ExpectPngOfSize(folder.Read("plot.png"), 1200, 600);
}

TEST(Report, HelpListsTheOptions) {
  ScratchFolder folder;
  const ToolResult result = RunToolLine(folder, "--help >" + Quote(folder.Path("output.bin")));
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find("  --report FILE "), std::string::npos);
  EXPECT_NE(result.output.find("  --plot FILE.png "), std::string::npos);
}

const std::string kPrecious = "an existing file the tool must not touch";

std::string InFolder(std::string text, const ScratchFolder& folder) {
  const std::string dir = folder.Path("").substr(0, folder.Path("").size() - 1);
  for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
    text.replace(at, 5, dir);
  for (size_t at = text.find("{fake}"); at != std::string::npos; at = text.find("{fake}"))
    text.replace(at, 6, FAKE_PLUGIN_PATH);
  return text;
}

struct RefusedCase {
  const char* name;
  std::string setup;    // shell commands run first, in the folder
  std::string command;  // "{dir}" is the folder, "{fake}" the stand-in plug-in
  int status;
  std::string message;
};

// Nothing is written, and existing files are left as they were: OUTPUT,
// report.csv and plot.png hold kPrecious before and after, and no temporary
// file is left.
TEST(Report, FilesThatCannotBeWrittenAreRefusedBeforeAnyFrame) {
  const std::string files = "{dir}/input.bin {dir}/output.bin ";
  const std::vector<RefusedCase> cases = {
      {"report in a missing folder", "", files + "--report {dir}/no/r.csv", 1,
       "cannot create {dir}/no/r.csv: No such file or directory"},
      {"plot in a missing folder", "", files + "--report {dir}/report.csv --plot {dir}/no/p.png", 1,
       "cannot create {dir}/no/p.png: No such file or directory"},
      {"report is a folder", "mkdir sub", files + "--report {dir}/sub", 1,
       "cannot write {dir}/sub: it is a directory"},
      {"report over the input", "", files + "--report {dir}/input.bin", 1,
       "--report is the same file as INPUT ({dir}/input.bin); write to another file"},
      {"plot over the output", "", files + "--plot {dir}/output.bin", 1,
       "--plot is the same file as OUTPUT ({dir}/output.bin); write to another file"},
      {"report through a link to the input", "ln -s input.bin link.csv",
       files + "--report {dir}/link.csv", 1,
       "--report is the same file as INPUT ({dir}/link.csv); write to another file"},
      {"report and plot in one file", "", files + "--report {dir}/plot.png --plot {dir}/plot.png",
       1, "--plot is the same file as --report ({dir}/plot.png); write to another file"},
      {"report on standard output with the frames", "", "{dir}/input.bin --report - >>/dev/null", 2,
       "--report - would share standard output with the frames; name a file for one of them"},
      {"plot on standard output with the frames", "", "--plot - {dir}/input.bin - >>/dev/null", 2,
       "--plot - would share standard output with the frames; name a file for one of them"},
      {"report over the input named /dev/stdin", "",
       "--report /dev/stdin - {dir}/output.bin <{dir}/input.bin", 1,
       "--report is the same file as INPUT (/dev/stdin); write to another file"},
      {"plot over the input named /dev/fd/0", "",
       "--plot /dev/fd/0 - {dir}/output.bin <{dir}/input.bin", 1,
       "--plot is the same file as INPUT (/dev/fd/0); write to another file"},
      {"report on standard output by name, with the frames", "",
       "{dir}/input.bin - --report /dev/stdout >>{dir}/output.bin", 1,
       "--report is the same file as OUTPUT (/dev/stdout); write to another file"},
      {"plot on /proc/self/fd/1, with the frames", "",
       "--plot /proc/self/fd/1 {dir}/input.bin - >>{dir}/output.bin", 1,
       "--plot is the same file as OUTPUT (/proc/self/fd/1); write to another file"},
      {"report on standard output, redirected to OUTPUT", "",
       "--report - {dir}/input.bin {dir}/output.bin >>{dir}/output.bin", 1,
       "--report is the same file as OUTPUT (standard output); write to another file"},
      {"report and plot on standard output", "", files + "--report - --plot -", 2,
       "--plot - would share standard output with --report; name a file for one of them"},
      {"report given twice", "", files + "--report {dir}/a.csv --report={dir}/b.csv", 2,
       "--report is given twice"},
      {"a plug-in with another signature", "", "--plugin {fake} " + files + "--plot {dir}/p.png", 1,
       "--report and --plot replay Levelwise(c[p]s[min]i[max]i[dynamicity]i[scene]i[start]i[end]"
       "i[start_angle]f[end_angle]f), but {fake} registers "
       "Levelwise(c[gamma]f[label]s[flag]b[count]i)"},
  };
  const Y4mClip clip = MakeY4mClip(8, 4, 3, 5);
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.Write("input.bin", clip.Stream());
    for (const char* name : {"output.bin", "report.csv", "plot.png"})
      folder.Write(name, kPrecious);
    if (!c.setup.empty()) RunShell(folder, "cd " + Quote(folder.Path("")) + " && " + c.setup);
    const std::vector<std::string> before = folder.Names();
    const ToolResult result = RunToolLine(folder, InFolder(c.command, folder));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.errors, "tonewright: " + InFolder(c.message, folder) + "\n");
    for (const char* name : {"output.bin", "report.csv", "plot.png"})
      EXPECT_EQ(folder.Read(name), kPrecious) << name;
    EXPECT_TRUE(folder.Read("input.bin") == clip.Stream()) << "the input was written over";
    std::vector<std::string> after = folder.Names();
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const std::string& name) {
                                 return name == "errors.txt" || name == "status.txt";
                               }),
                after.end());
    EXPECT_EQ(after, before) << "a file was made or left behind";
  }
}

// A pipe is one file too: a report into the pipe the input comes from would
// feed itself back in, and one into the pipe the frames go to would be mixed
// into them.
TEST(Report, APipeTakesNoReportBesideTheInputOrTheFrames) {
  const Y4mClip clip = MakeY4mClip(8, 4, 3, 5);
  {
    SCOPED_TRACE("the input's pipe");
    ScratchFolder folder;
    ToolProcess tool({"--report", "/dev/stdin", "-", folder.Path("frames.y4m")},
                     ToolProcess::Output::Inherited, folder.Path("errors.txt"));
    tool.Send(clip.Stream());
    tool.EndInput();
    // A tool that writes into its input's pipe keeps it open and never sees
    // its end: the limit turns that hang into a failure.
    EXPECT_EQ(tool.WaitAtMost(50), 1);
    EXPECT_EQ(folder.Read("errors.txt"),
              "tonewright: --report is the same file as INPUT (/dev/stdin); write to another "
              "file\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("frames.y4m")));
  }
  {
    SCOPED_TRACE("the frames' pipe");
    ScratchFolder folder;
    const std::string input = folder.Write("input.y4m", clip.Stream());
    ToolProcess tool({"--plot", "/dev/stdout", input, "-"}, ToolProcess::Output::ToTest,
                     folder.Path("errors.txt"));
    tool.EndInput();
    EXPECT_EQ(tool.Receive(1 << 20), "");
    EXPECT_EQ(tool.Wait(), 1);
    EXPECT_EQ(folder.Read("errors.txt"),
              "tonewright: --plot is the same file as OUTPUT (/dev/stdout); write to another "
              "file\n");
  }
}

// A run's files are made together once every one of them is complete: a
// report or plot that cannot be written after the last frame leaves every
// existing file as it was, OUTPUT included, and a new OUTPUT keeps its whole
// frames as after any failure during the run.
TEST(Report, AFileThatCannotBeWrittenLeavesTheOthersAsTheyWere) {
  const Y4mClip clip = MakeY4mClip(8, 4, 4, 5);
  struct FullCase {
    const char* name;
    std::vector<std::string> args;  // PLOT stands for plot.png's path
    bool files_existed;
    std::string message;  // after the problem; OUTPUT and PLOT stand for the paths
  };
  const std::vector<FullCase> cases = {
      {"plot, existing OUTPUT", {"--plot", "/dev/full"}, true, "; OUTPUT left as it was"},
      {"report, existing OUTPUT and plot",
       {"--report", "/dev/full", "--plot", "PLOT"},
       true,
       "; PLOT left as it was; OUTPUT left as it was"},
      {"plot, new OUTPUT", {"--plot", "/dev/full"}, false, "; 4 frames written"},
  };
  for (const FullCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    if (c.files_existed) {
      folder.Write("output.bin", kPrecious);
      folder.Write("plot.png", kPrecious);
    }
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg == "PLOT") arg = folder.Path("plot.png");
    }
    const ToolResult result = RunOnFiles(folder, clip.Stream(), args);
    EXPECT_EQ(result.status, 1);
    std::string message = c.message;
    for (const auto& [mark, file] : {std::pair<std::string, std::string>{"OUTPUT", "output.bin"},
                                     std::pair<std::string, std::string>{"PLOT", "plot.png"}}) {
      const size_t at = message.find(mark);
      if (at != std::string::npos) message.replace(at, mark.size(), folder.Path(file));
    }
    EXPECT_EQ(result.errors,
              "tonewright: cannot write /dev/full: No space left on device" + message + "\n");
    if (c.files_existed) {
      EXPECT_EQ(result.output, kPrecious);
      EXPECT_EQ(folder.Read("plot.png"), kPrecious);
    } else {
      EXPECT_TRUE(result.output == ExpectedY4m(clip, StreamOrder(4), {}))
          << "OUTPUT holds " << result.output.size() << " bytes";
    }
  }
}

// A plug-in that registers Levelwise as ours does but returns its frames
// unchanged: the first frame it returns is not what the replayed decision
// gives, so the run stops there, before that frame is written. Like OUTPUT
// after any failure during the run, the report is kept with the requests
// before it.
TEST(Report, APlugInThatDoesNotCorrectAsOursIsFound) {
  const Y4mClip clip = MakeY4mClip(8, 4, 3, 5);
  ScratchFolder folder;
  const ToolResult result =
      RunOnFiles(folder, clip.Stream(),
                 {"--plugin", LOOKALIKE_PLUGIN_PATH, "--report", folder.Path("report.csv")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors,
            std::string("tonewright: the output of request 0 (frame 0) differs from "
                        "the correction replayed for the report: ") +
                LOOKALIKE_PLUGIN_PATH +
                " does not correct as this tool's Levelwise does; 0 frames written\n");
  EXPECT_EQ(folder.Read("report.csv"), kReportHeader + "\n");
}

// A failure during the run keeps OUTPUT's whole frames and the report's and
// plot's requests for them; a failure before it leaves existing files alone.
// `text` with REPORT and PLOT standing for the report files' paths.
std::string WithPaths(std::string text, const ScratchFolder& folder) {
  const std::pair<std::string, std::string> files[] = {{"REPORT", "report.csv"},
                                                       {"PLOT", "plot.png"}};
  for (const auto& [placeholder, file] : files) {
    const size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), folder.Path(file));
  }
  return text;
}

TEST(Report, FailuresFollowTheRulesOfOutput) {
  const Y4mClip clip = MakeY4mClip(8, 4, 4, 5);
  struct FailureCase {
    const char* name;
    std::string input;
    std::vector<std::string> args;
    bool files_existed;
    std::string message;  // the report files' own part comes before the frames'
    size_t rows;          // rows kept; none: the files are as they were before
  };
  const std::string truncated = "truncated last frame: frame 4 has 10 of 48 bytes";
  const std::vector<FailureCase> cases = {
      {"truncated last frame, new files",
       clip.Stream() + "FRAME\n" + std::string(10, 'x'),
       {},
       false,
       truncated + "; 4 frames written",
       4},
      {"truncated last frame, existing files",
       clip.Stream() + "FRAME\n" + std::string(10, 'x'),
       {},
       true,
       truncated + "; REPORT left as it was; PLOT left as it was; 4 frames written",
       0},
      // The order is checked against the clip before any frame is written.
      {"truncated frame that an order names",
       clip.Stream() + "FRAME\n" + std::string(10, 'x'),
       {"--order", "3,1,4"},
       false,
       truncated,
       0},
      {"bad header",
       "YUV4MPEG2 W8\n",
       {},
       true,
       "malformed YUV4MPEG2 header: no H (height) tag",
       0},
      {"order outside the clip",
       clip.Stream(),
       {"--order", "0,7"},
       true,
       "--order names frame 7, outside the clip (frames 0-3)",
       0},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    if (c.files_existed) {
      folder.Write("report.csv", kPrecious);
      folder.Write("plot.png", kPrecious);
    }
    std::vector<std::string> args = c.args;
    args.insert(args.end(),
                {"--report", folder.Path("report.csv"), "--plot", folder.Path("plot.png")});
    const ToolResult result = RunOnFiles(folder, c.input, args);
    EXPECT_EQ(result.status, 1);
    const std::string prefix =
        c.message.rfind("--order", 0) == 0 ? "" : folder.Path("input.bin") + ": ";
    EXPECT_EQ(result.errors, "tonewright: " + prefix + WithPaths(c.message, folder) + "\n");
    if (c.rows == 0) {
      if (c.files_existed) {
        EXPECT_EQ(folder.Read("report.csv"), kPrecious);
        EXPECT_EQ(folder.Read("plot.png"), kPrecious);
      } else {
        for (const std::string& name : folder.Names())
          EXPECT_TRUE(name != "report.csv" && name != "plot.png") << name;
      }
      continue;
    }
    EXPECT_EQ(ReadReport(folder.Read("report.csv")).size(), c.rows);
    ExpectPngOfSize(folder.Read("plot.png"), 1200, 600);
  }
}

}  // namespace
