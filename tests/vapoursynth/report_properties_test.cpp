// Every output frame's properties are the values tonewright --report gives
// for that frame, and its bytes are the frame tonewright writes: the tool
// runs the AviSynth+ plug-in over a YUV4MPEG2 file in stream order, while
// the VapourSynth plug-in is asked for the frames backwards, on two
// threads. A limited-range stream is corrected with 16 and 235 by both, for
// whichever of min and max the call leaves out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "support/scratch_folder.h"
#include "vapoursynth/support/story_clips.h"

namespace {

using namespace vs_test;

// Thirty frames cover the story's looks three times, since the looks repeat every ten frames.
constexpr int kFrames = 30;
// The one format both tools are run in. Y4mStream's C420jpeg header and Y4mFrames' quarter-size
// chroma planes assume 4:2:0 at these even sizes.
const FormatCase kFormat{"YUV420P8", pfYUV420P8, 38, 10};

struct ReportCase {
  const char* name;
  int range;  // _ColorRange: 0 full, 1 limited, -1 unsaid
  std::vector<std::string> tool_options;
  std::vector<Argument> arguments;
  // Lets googletest print a case by its name alone.
  friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

// Builds the YUV4MPEG2 file the tool reads: one header line, then for each frame a FRAME line
// followed by its Y, U and V planes packed back to back.
std::string Y4mStream(const std::vector<Planes>& frames, int range) {
  // Range 1 tags the stream header as limited and range 0 as full. Range -1 adds no tag, so the
  // stream says nothing of its range.
  const char* tag = range == 1 ? " XCOLORRANGE=LIMITED" : range == 0 ? " XCOLORRANGE=FULL" : "";
  std::string stream = "YUV4MPEG2 W" + std::to_string(kFormat.width) + " H" +
                       std::to_string(kFormat.height) + " F25:1 Ip A1:1 C420jpeg" + tag + "\n";
  for (const Planes& frame : frames) {
    stream += "FRAME\n";
    for (const std::vector<uint8_t>& plane : frame)
      stream.append(plane.begin(), plane.end());
  }
  return stream;
}

// Takes the first line as the stream header and each later line as a frame header, then reads
// fixed plane sizes after each frame header.
std::vector<Planes> Y4mFrames(const std::string& stream) {
  const size_t luma = static_cast<size_t>(kFormat.width) * kFormat.height;
  // For 38 by 10 this gives 380 luma bytes, and 95 bytes for each 19 by 5 chroma plane.
  const size_t chroma = luma / 4;
  std::vector<Planes> frames;
  size_t at = stream.find('\n') + 1;
  while (at < stream.size()) {
    // Skips the FRAME line, whatever parameters it carries, so the planes start right after its
    // newline.
    at = stream.find('\n', at) + 1;
    Planes planes;
    for (int p = 0; p < 3; ++p) {
      const size_t size = p == 0 ? luma : chroma;
      planes[p].assign(stream.begin() + static_cast<ptrdiff_t>(at),
                       stream.begin() + static_cast<ptrdiff_t>(at + size));
      at += size;
    }
    frames.push_back(planes);
  }
  return frames;
}

// The report's rows as properties, by frame.
std::vector<LevelwiseProperties> ReportRows(const std::string& csv) {
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  // The header row must match exactly, since the cells below are read by position.
  EXPECT_EQ(line,
            "request,frame,black_point,white_point,measured_level,scene_change,black_point_used,"
            "gain,corrected");
  std::vector<LevelwiseProperties> rows;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    // Nine cells per row; column 0, the request, is read but not used.
    std::string cell[9];
    for (std::string& c : cell)
      std::getline(cells, c, ',');
    // Rows must come in frame order, so that report[n] below is frame n's row.
    EXPECT_EQ(std::stoi(cell[1]), static_cast<int>(rows.size()));
    // The aggregate takes columns 2, 3, 4, 6, 7, 5 and 8 in that order, so scene_change, which is
    // column 5, is given after gain.
    rows.push_back({std::stoll(cell[2]), std::stoll(cell[3]), std::stoll(cell[4]),
                    std::stoll(cell[6]), std::strtod(cell[7].c_str(), nullptr), std::stoll(cell[5]),
                    std::stoll(cell[8])});
  }
  return rows;
}

// Single quotes keep paths with spaces as one shell word.
std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

class ReportProperties : public testing::TestWithParam<ReportCase> {};

TEST_P(ReportProperties, AreTheToolsReportForEveryFrame) {
  const ReportCase& c = GetParam();
  const std::vector<Planes> frames = StoryFrames(kFormat, kFrames);
  ScratchFolder folder;
  const std::string input = folder.Write("input.y4m", Y4mStream(frames, c.range));
  std::string command =
      Quoted(TONEWRIGHT_PATH) + " --quiet --report " + Quoted(folder.Path("report.csv"));
  for (const std::string& option : c.tool_options)
    command += " " + option;
  command += " " + Quoted(input) + " " + Quoted(folder.Path("output.y4m"));
  // A nonzero status fails here and prints the whole command so it can be rerun.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<LevelwiseProperties> report = ReportRows(folder.Read("report.csv"));
  const std::vector<Planes> tool_output = Y4mFrames(folder.Read("output.y4m"));
  ASSERT_EQ(report.size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(tool_output.size(), static_cast<size_t>(kFrames));

  // Two threads, so the plug-in's frames are made concurrently.
  VsSession session(2);
  SourceClip clip = ClipOf(kFormat.format_id, kFormat.width, kFormat.height, frames);
  // Every source frame gets the case's range; -1 makes MemorySource set no _ColorRange at all.
  clip.colour_range = [range = c.range](int) { return range; };
  MemorySource source(session, clip);
  const VsSession::Call call = session.Levelwise(source.node(), c.arguments);
  ASSERT_TRUE(call.clip) << call.error;
  const std::vector<int> order = Descending(kFrames);
  // Up to four requests are in flight, from frame 29 down to 0, and results come back in request
  // order.
  const std::vector<OutputFrame> outputs = session.Frames(call.clip.get(), order, 4);
  for (size_t i = 0; i < order.size(); ++i) {
    const int n = order[i];
    // outputs is indexed by request, while report and tool_output are indexed by frame number.
    EXPECT_EQ(outputs[i].properties, report[n]) << "frame " << n;
    EXPECT_EQ(outputs[i].planes, tool_output[n]) << "frame " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ReportProperties,
    testing::Values(ReportCase{"Defaults", 0, {}, {}},
                    // Both take YUV that says nothing of its range as limited.
                    ReportCase{"Unsaid", -1, {}, {}},
                    ReportCase{"MedianOneLongScene",
                               0,
                               {"--p", "median", "--scene", "250"},
                               {{"p", std::string("median")}, {"scene", 250}}},
                    ReportCase{"LimitedRange", 1, {}, {}},
                    ReportCase{"LimitedRangeMinGiven", 1, {"--min", "30"}, {{"min", 30}}},
                    ReportCase{"LimitedRangeBothGiven",
                               1,
                               {"--min", "5", "--max", "250", "--dynamicity", "40"},
                               {{"min", 5}, {"max", 250}, {"dynamicity", 40}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
