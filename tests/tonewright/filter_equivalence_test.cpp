// The tool's output is the filter's output: every case runs the tool, on
// files and through pipes, and compares its bytes with the same frames run
// through the independent reference filter.
#include <gtest/gtest.h>

#include "expected_output.h"
#include "tool_run.h"

namespace {

struct EquivalenceCase {
  const char* name;
  bool bgra;
  int width;
  int height;
  int frames;
  std::vector<std::string> args;
  NamedArguments named;
  std::vector<int> order;  // empty for the stream order
};

std::vector<EquivalenceCase> Cases() {
  return {
      {"y4m, defaults", false, 16, 8, 6, {}, {}, {}},
      {"y4m, odd size, median", false, 7, 5, 6, {"--p", "median"}, {{"p", "median"}}, {}},
      {"y4m, odd width only", false, 9, 4, 4, {"--p=average"}, {{"p", "average"}}, {}},
      {"y4m, odd height only", false, 6, 3, 4, {}, {}, {}},
      {"y4m, every argument",
       false,
       12,
       6,
       6,
       {"--p", "Average", "--MIN", "16", "--max", "235", "--dynamicity", "50", "--scene", "10",
        "--start", "10", "--end", "200", "--start-angle", "0.3", "--end_angle", "1"},
       {{"p", "Average"},
        {"min", 16},
        {"max", 235},
        {"dynamicity", 50},
        {"scene", 10},
        {"start", 10},
        {"end", 200},
        {"start_angle", 0.3},
        {"end_angle", 1}},
       {}},
      {"y4m, order with repeats and a backward range",
       false,
       8,
       6,
       6,
       {"--order", "5,0-2,2,4-3"},
       {},
       {5, 0, 1, 2, 2, 4, 3}},
      {"bgra, defaults", true, 6, 4, 5, {}, {}, {}},
      {"bgra, odd size, backward order, median",
       true,
       5,
       3,
       5,
       {"--order", "4-0", "--p", "MEDIAN"},
       {{"p", "MEDIAN"}},
       {4, 3, 2, 1, 0}},
      // Frames of over 2 MiB, a common large memory page, which the host
      // holds in memory of its own kind.
      {"y4m, frames over a large page", false, 1280, 1104, 3, {}, {}, {}},
      {"bgra, frames over a large page", true, 768, 720, 3, {}, {}, {}},
  };
}

struct Transport {
  const char* name;
  ToolResult (*run)(const ScratchFolder&, const std::string&, const std::vector<std::string>&);
};

constexpr Transport kTransports[] = {{"files", RunOnFiles}, {"pipes", RunThroughPipes}};

TEST(FilterEquivalence, OutputMatchesTheReferenceFilter) {
  for (const EquivalenceCase& c : Cases()) {
    const std::vector<int> order = c.order.empty() ? StreamOrder(c.frames) : c.order;
    std::vector<std::string> args = c.args;
    std::string input;
    std::string expected;
    if (c.bgra) {
      const BgraClip clip = MakeBgraClip(c.width, c.height, c.frames, 7);
      args.insert(args.end(), {"--format", "bgra", "--size",
                               std::to_string(c.width) + "x" + std::to_string(c.height)});
      input = clip.Stream();
      expected = ExpectedBgra(clip, order, c.named);
    } else {
      const Y4mClip clip = MakeY4mClip(c.width, c.height, c.frames, 7);
      input = clip.Stream();
      expected = ExpectedY4m(clip, order, c.named);
    }
    for (const Transport& transport : kTransports) {
      SCOPED_TRACE(std::string(c.name) + " via " + transport.name);
      ScratchFolder folder;
      const ToolResult result = transport.run(folder, input, args);
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_EQ(result.errors, "");
      EXPECT_TRUE(result.output == expected)
          << "output of " << result.output.size() << " bytes differs from the expected "
          << expected.size();
    }
  }
}

// The filter changes these frames: a tool that copied its input would pass
// the comparison above only if the filter did nothing.
TEST(FilterEquivalence, TheTestFramesAreActuallyCorrected) {
  const Y4mClip clip = MakeY4mClip(16, 8, 6, 7);
  EXPECT_NE(ExpectedY4m(clip, StreamOrder(6), {}), clip.Stream());
}

}  // namespace
