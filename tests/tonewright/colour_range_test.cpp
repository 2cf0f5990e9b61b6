// A limited-range stream (XCOLORRANGE=LIMITED) keeps its picture within
// codes 16-235, so the output levels the command line leaves out default to
// those for it, and the tool says so once on stderr. A stream that says
// nothing of its range is shown as limited range by every player, so it is
// taken as one too; a full-range stream (XCOLORRANGE=FULL) and raw BGRA keep
// the filter's own 0 and 255, and options given always win.
#include <gtest/gtest.h>

#include "expected_output.h"
#include "tool_run.h"

namespace {

const std::string kBothTaken =
    "tonewright: limited-range input (XCOLORRANGE=LIMITED): taking --min 16 and --max 235; give "
    "--min and --max to choose otherwise\n";

const std::string kUntaggedTaken =
    "tonewright: limited-range input (untagged YUV is shown as limited range): taking --min 16 "
    "and --max 235; give --min and --max to choose otherwise\n";

struct RangeCase {
  const char* name;
  std::string tags;
  std::vector<std::string> args;
  NamedArguments plugin_gets;  // what the frames must have been corrected with
  std::string note;            // the tool's stderr
};

TEST(ColourRange, LimitedRangeStreamsDefaultTo16And235) {
  const std::string limited = "F25:1 C420jpeg XCOLORRANGE=LIMITED";
  const std::vector<RangeCase> cases = {
      {"limited, nothing given", limited, {}, {{"min", 16}, {"max", 235}}, kBothTaken},
      {"limited, in lower case",
       "F25:1 XCOLORRANGE=limited",
       {},
       {{"min", 16}, {"max", 235}},
       kBothTaken},
      {"limited, quiet", limited, {"--quiet"}, {{"min", 16}, {"max", 235}}, ""},
      {"limited, min given",
       limited,
       {"--min", "0"},
       {{"min", 0}, {"max", 235}},
       "tonewright: limited-range input (XCOLORRANGE=LIMITED): taking --max 235; give --max to "
       "choose otherwise\n"},
      {"limited, max given in another case",
       limited,
       {"--MAX", "250"},
       {{"max", 250}, {"min", 16}},
       "tonewright: limited-range input (XCOLORRANGE=LIMITED): taking --min 16; give --min to "
       "choose otherwise\n"},
      {"limited, both given",
       limited,
       {"--min", "5", "--max", "245"},
       {{"min", 5}, {"max", 245}},
       ""},
      {"full range", "F25:1 XCOLORRANGE=FULL", {}, {}, ""},
      {"no range tag", "F25:1 C420jpeg", {}, {{"min", 16}, {"max", 235}}, kUntaggedTaken},
      {"a tag that only starts alike",
       "F25:1 XCOLORRANGE=LIMITEDX",
       {},
       {{"min", 16}, {"max", 235}},
       kUntaggedTaken},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const Y4mClip clip = MakeY4mClip(8, 4, 4, 21, c.tags);
    const ToolResult result = RunOnFiles(folder, clip.Stream(), c.args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, c.note);
    EXPECT_TRUE(result.output == ExpectedY4m(clip, StreamOrder(4), c.plugin_gets));
  }
}

// The clips above are dim, so 16-235 and 0-255 give other frames; were they
// the same, the cases could not tell the defaults apart.
TEST(ColourRange, TheTwoRangesGiveOtherFrames) {
  const Y4mClip clip = MakeY4mClip(8, 4, 4, 21);
  EXPECT_NE(ExpectedY4m(clip, StreamOrder(4), {}),
            ExpectedY4m(clip, StreamOrder(4), {{"min", 16}, {"max", 235}}));
}

TEST(ColourRange, RawBgraKeepsTheFilterDefaults) {
  ScratchFolder folder;
  const BgraClip clip = MakeBgraClip(4, 2, 3, 9);
  const ToolResult result =
      RunOnFiles(folder, clip.Stream(), {"--format", "bgra", "--size", "4x2"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(result.output == ExpectedBgra(clip, StreamOrder(3), {}));
}

// The report replays the settings the plug-in was handed, and checks every
// frame against them: with 0 and 255 in the replay the run would stop at the
// first frame. The plot's caption names them.
TEST(ColourRange, TheReportHasTheLevelsThePlugInWasGiven) {
  ScratchFolder folder;
  const Y4mClip clip = MakeY4mClip(8, 4, 4, 21, "XCOLORRANGE=LIMITED");
  folder.Write("input.bin", clip.Stream());
  const ToolResult result = RunToolLine(folder, "-q --report " + Quote(folder.Path("report.csv")) +
                                                    " " + Quote(folder.Path("input.bin")) + " " +
                                                    Quote(folder.Path("output.bin")));
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(result.output == ExpectedY4m(clip, StreamOrder(4), {{"min", 16}, {"max", 235}}));
  EXPECT_NE(folder.Read("report.csv").find("\n3,3,"), std::string::npos);
}

}  // namespace
