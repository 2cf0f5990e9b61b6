// What the stream says about itself survives the tool: the header's tags,
// in order, and each frame's FRAME parameters.
#include <gtest/gtest.h>

#include "expected_output.h"
#include "tool_run.h"

namespace {

std::string FirstLine(const std::string& bytes) {
  return bytes.substr(0, bytes.find('\n'));
}

TEST(StreamTags, TheOutputHeaderRepeatsTheInputHeader) {
  const std::vector<std::string> headers = {
      "F30000:1001 It A128:117 C420mpeg2 XYSCSS=420MPEG2 XCOLORRANGE=LIMITED",
      "C420paldv Ib F25:1 A0:0",
      "Ip C420",
      "F24:1 C420jpeg",
      "F24:1 C420jpeg XCOLORRANGE=FULL",
      "F50:1",  // no C tag: 4:2:0 all the same
      "",       // nothing but the size
  };
  for (const std::string& tags : headers) {
    SCOPED_TRACE(tags);
    ScratchFolder folder;
    const Y4mClip clip = MakeY4mClip(8, 4, 3, 11, tags);
    const ToolResult result = RunOnFiles(folder, clip.Stream(), {"-q"});
    EXPECT_EQ(result.status, 0) << result.errors;
    // Every tag as it was; where the input says nothing of its range, the
    // output says the limited range it was taken for (ColourRange tests).
    EXPECT_EQ(FirstLine(result.output), OutputHeaderLine(clip));
    const bool full = tags.find("XCOLORRANGE=FULL") != std::string::npos;
    const NamedArguments named =
        full ? NamedArguments{} : NamedArguments{{"min", 16}, {"max", 235}};
    EXPECT_TRUE(result.output == ExpectedY4m(clip, StreamOrder(3), named));
  }
}

TEST(StreamTags, FrameParametersFollowTheirFrameInAnyOrder) {
  Y4mClip clip = MakeY4mClip(8, 4, 3, 11, "F25:1 Im XCOLORRANGE=FULL");
  clip.frame_params = {" Ipbp", "", " Itbi XMARK=2"};
  ScratchFolder folder;
  const ToolResult result = RunOnFiles(folder, clip.Stream(), {"--order", "2,0,1"});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(result.output == ExpectedY4m(clip, {2, 0, 1}, {}));
  EXPECT_NE(result.output.find("\nFRAME Itbi XMARK=2\n"), std::string::npos);
}

// Odd sizes: the stream's last chroma column and row are not in the host
// frame, so they come through from the input untouched.
TEST(StreamTags, TheExtraChromaOfOddSizesIsCarriedUnchanged) {
  const Y4mClip clip = MakeY4mClip(5, 3, 2, 3);
  ScratchFolder folder;
  const ToolResult result = RunOnFiles(folder, clip.Stream(), {});
  ASSERT_EQ(result.status, 0) << result.errors;
  const size_t header = clip.HeaderLine().size() + 1;
  const size_t frame_record = 6 + clip.frames[0].size();
  ASSERT_EQ(result.output.size(), header + 2 * frame_record);
  const size_t luma = 15;
  const int cw = 3;
  for (size_t f = 0; f < 2; ++f) {
    const char* out = result.output.data() + header + f * frame_record + 6;
    for (size_t plane : {luma, luma + 6}) {
      SCOPED_TRACE("frame " + std::to_string(f) + ", plane at " + std::to_string(plane));
      // Column 2 of row 0, then all of row 1.
      EXPECT_EQ(static_cast<uint8_t>(out[plane + cw - 1]), clip.frames[f][plane + cw - 1]);
      for (size_t x = 0; x < cw; ++x)
        EXPECT_EQ(static_cast<uint8_t>(out[plane + cw + x]), clip.frames[f][plane + cw + x]);
    }
  }
}

}  // namespace
