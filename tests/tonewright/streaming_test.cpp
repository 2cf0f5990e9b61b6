// The tool streams: it writes a frame's output before the rest of the input
// has arrived, so a pipe of any length goes through in bounded memory. With
// --order it reads only as far as the frames asked for, and stops there: an
// endless or live input ends the run once the last frame is written. The
// input is held back on purpose: a tool that read on would wait for ever,
// which the tests' own time limits turn into failures.
#include <gtest/gtest.h>

#include "expected_output.h"
#include "tool_run.h"

namespace {

std::string FrameRecord(const Y4mClip& clip, int n) {
  return "FRAME\n" + std::string(clip.frames[n].begin(), clip.frames[n].end());
}

TEST(Streaming, EachFrameIsWrittenBeforeTheNextIsRead) {
  const Y4mClip clip = MakeY4mClip(16, 8, 5, 4);
  const std::string expected = ExpectedY4m(clip, StreamOrder(5), {});
  const size_t header = clip.HeaderLine().size() + 1;
  const size_t record = FrameRecord(clip, 0).size();
  ToolProcess tool({"--quiet"});
  tool.Send(clip.HeaderLine() + "\n");
  std::string received;
  for (int n = 0; n < 5; ++n) {
    tool.Send(FrameRecord(clip, n));
    received += tool.Receive((n == 0 ? header : 0) + record);
  }
  tool.EndInput();
  received += tool.Receive(1);
  EXPECT_EQ(tool.Wait(), 0);
  EXPECT_TRUE(received == expected);
}

// The writer upstream keeps the pipe open, having sent the frames asked for
// and no more, or more than that: once frame 2 is written the run is
// complete.
TEST(Streaming, AnOrderOnALivePipeEndsWithItsLastFrame) {
  const Y4mClip clip = MakeY4mClip(16, 8, 5, 4);
  const std::string expected = ExpectedY4m(clip, {2, 0, 1}, {});
  for (const int sent : {3, 5}) {
    SCOPED_TRACE(std::to_string(sent) + " frames sent");
    ToolProcess tool({"--order", "2,0-1"});
    tool.Send(clip.HeaderLine() + "\n");
    for (int n = 0; n < sent; ++n)
      tool.Send(FrameRecord(clip, n));
    const std::string received = tool.Receive(expected.size());
    EXPECT_EQ(tool.WaitAtMost(30), 0) << "the tool went on reading after its last frame";
    EXPECT_TRUE(received == expected);
    tool.EndInput();
  }
}

TEST(Streaming, AnOrderOnAnEndlessInputFinishes) {
  ScratchFolder folder;
  const ToolResult result = RunShell(
      folder, "timeout -s KILL 30 " + Tool() + " --format bgra --size 2x2 --order 0-9 /dev/zero " +
                  Quote(folder.Path("output.bin")) + " 2>" + Quote(folder.Path("errors.txt")) +
                  "; echo $? >" + Quote(folder.Path("status.txt")));
  EXPECT_EQ(result.status, 0) << result.errors;
  BgraClip zeros{2, 2, std::vector<Bytes>(10, Bytes(16, 0))};
  EXPECT_TRUE(result.output == ExpectedBgra(zeros, StreamOrder(10), {}));
}

// With --order the input is read as far as the highest frame asked for and
// no further, a file and a pipe alike: what follows, a damaged tail or a raw
// file's size that is not whole frames, is never looked at. Without --order
// every frame is read, and such a tail is an error (ErrorCases).
struct TailCase {
  const char* name;
  std::string input;
  std::vector<std::string> args;
  std::string output;
};

TEST(TailRule, OrderReadsNothingPastItsHighestFrame) {
  const Y4mClip clip = MakeY4mClip(8, 4, 4, 5);
  const BgraClip raw = MakeBgraClip(4, 2, 3, 9);
  const std::vector<std::string> bgra = {"--format", "bgra", "--size", "4x2", "--order", "1,0"};
  // Frame 3's FRAME line broken, the stream's length unchanged.
  std::string damaged = clip.Stream();
  damaged[damaged.rfind("FRAME") + 4] = 'X';
  const std::vector<TailCase> cases = {
      {"truncated last frame",
       clip.Stream() + "FRAME\n" + std::string(10, 'x'),
       {"--order", "1,0"},
       ExpectedY4m(clip, {1, 0}, {})},
      {"damaged tail whose length is whole frames",
       clip.Stream() + "FRAMX\n" + std::string(48, 'x'),
       {"--order", "3,0"},
       ExpectedY4m(clip, {3, 0}, {})},
      {"damaged frame past the highest one asked for",
       damaged,
       {"--order", "1,0"},
       ExpectedY4m(clip, {1, 0}, {})},
      {"raw input that is not whole frames", raw.Stream() + "abcdef", bgra,
       ExpectedBgra(raw, {1, 0}, {})},
  };
  for (const TailCase& c : cases) {
    {
      SCOPED_TRACE(std::string(c.name) + " in a file");
      ScratchFolder files;
      const ToolResult result = RunOnFiles(files, c.input, c.args);
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_TRUE(result.output == c.output);
    }
    {
      SCOPED_TRACE(std::string(c.name) + " through pipes");
      ScratchFolder pipes;
      const ToolResult result = RunThroughPipes(pipes, c.input, c.args);
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_TRUE(result.output == c.output);
    }
  }
}

}  // namespace
