// What the README says about tuning, measured on the tool's output: how a
// fade-in settles at dynamicity 5 and 25, when `p` makes no difference, and
// that YV12 chroma is stretched with the same gain as luma.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "report_rows.h"
#include "sample_scenes.h"
#include "test_streams.h"
#include "tool_run.h"

namespace {

constexpr double kFrameRate = kSampleRate;

// The frames of a 4:2:0 YUV4MPEG2 stream without FRAME parameters, as bytes.
std::vector<std::string> Y4mFrames(const std::string& stream, int width, int height) {
  const size_t frame_bytes = static_cast<size_t>(width) * height +
                             2 * static_cast<size_t>((width + 1) / 2) * ((height + 1) / 2);
  std::vector<std::string> frames;
  for (size_t at = stream.find('\n') + 1; at + 6 + frame_bytes <= stream.size();
       at += 6 + frame_bytes) {
    EXPECT_EQ(stream.substr(at, 6), "FRAME\n");
    frames.push_back(stream.substr(at + 6, frame_bytes));
  }
  return frames;
}

double MeanLuma(const std::string& frame, size_t luma_bytes) {
  double sum = 0;
  for (size_t i = 0; i < luma_bytes; ++i)
    sum += static_cast<uint8_t>(frame[i]);
  return sum / static_cast<double>(luma_bytes);
}

struct FadeRun {
  std::vector<Row> rows;
  std::vector<double> mean_luma;  // of each output frame
};

// Seconds from `from` until `holds` is true of every later frame.
template <class Holds>
double SecondsUntilItHolds(int from, int count, Holds holds) {
  int last_failing = from - 1;
  for (int n = from; n < count; ++n) {
    if (!holds(n)) last_failing = n;
  }
  return (last_failing + 1 - from) / kFrameRate;
}

class FadeIn : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new ScratchFolder;
    const ToolResult made = RunShell(
        *folder_, Quote(MAKE_SAMPLE_PATH) + " --lit-fade-in " + Quote(folder_->Path("fade.y4m")) +
                      " 2>" + Quote(folder_->Path("errors.txt")) + "; echo $? >" +
                      Quote(folder_->Path("status.txt")));
    ASSERT_EQ(made.status, 0) << made.errors;
  }
  static void TearDownTestSuite() { delete folder_; }

  static FadeRun Run(int dynamicity) {
    const std::string out = "out" + std::to_string(dynamicity) + ".y4m";
    const std::string report = "report" + std::to_string(dynamicity) + ".csv";
    const ToolResult result = RunToolLine(
        *folder_, "-q --dynamicity " + std::to_string(dynamicity) + " --report " +
                      Quote(folder_->Path(report)) + " " + Quote(folder_->Path("fade.y4m")) + " " +
                      Quote(folder_->Path(out)));
    EXPECT_EQ(result.status, 0) << result.errors;
    FadeRun run{ReadReport(folder_->Read(report)), {}};
    const size_t luma_bytes = static_cast<size_t>(kSampleWidth) * kSampleHeight;
    for (const std::string& frame : Y4mFrames(folder_->Read(out), kSampleWidth, kSampleHeight))
      run.mean_luma.push_back(MeanLuma(frame, luma_bytes));
    EXPECT_EQ(run.rows.size(), static_cast<size_t>(kLitFadeInFrames));
    EXPECT_EQ(run.mean_luma.size(), static_cast<size_t>(kLitFadeInFrames));
    return run;
  }

  static ScratchFolder* folder_;
};

ScratchFolder* FadeIn::folder_ = nullptr;

constexpr int kFadeEnd = kFadeInStart + kLitFadeInLength;  // the first frame at full light

TEST_F(FadeIn, AtDynamicity5ItComesOutTooBrightAndDarkensForAboutFourSeconds) {
  const FadeRun slow = Run(5);
  const FadeRun quick = Run(25);
  // Where both settle: the held frames' own gain, which 25 reaches first.
  const double settled_gain = quick.rows.back().gain;
  const double settled_luma = quick.mean_luma.back();
  EXPECT_NEAR(slow.rows.back().gain, settled_gain, 0.001 * settled_gain);

  // The fade is one scene from its first lit frame on, at either setting.
  for (const FadeRun* run : {&slow, &quick}) {
    for (int n = kFadeInStart + 2; n < kLitFadeInFrames; ++n)
      EXPECT_FALSE(run->rows[n].scene_change) << "frame " << n << " starts a scene";
  }

  // Too bright when the fade ends: 10 levels and more above where it settles
  // (the README's figures, as it rounds them).
  EXPECT_GT(slow.rows[kFadeEnd].gain, 1.10 * settled_gain);
  EXPECT_GT(slow.mean_luma[kFadeEnd], settled_luma + 10);
  EXPECT_NEAR(slow.rows[kFadeEnd].gain, 1.54, 0.005);
  EXPECT_NEAR(settled_gain, 1.33, 0.005);
  EXPECT_NEAR(slow.mean_luma[kFadeEnd], 92, 0.5);
  EXPECT_NEAR(settled_luma, 80, 0.5);
  EXPECT_NEAR(quick.rows[kFadeEnd].gain, 1.37, 0.005);
  EXPECT_NEAR(quick.mean_luma[kFadeEnd], 82.5, 0.05);
  // Then it darkens frame by frame while the picture holds still.
  for (int n = kFadeEnd + 1; n < kLitFadeInFrames; ++n)
    EXPECT_LE(slow.rows[n].gain, slow.rows[n - 1].gain) << "frame " << n;
  const double within_a_level = SecondsUntilItHolds(kFadeEnd, kLitFadeInFrames, [&](int n) {
    return std::abs(slow.mean_luma[n] - settled_luma) < 1;
  });
  const double gain_settled = SecondsUntilItHolds(kFadeEnd, kLitFadeInFrames, [&](int n) {
    return std::abs(slow.rows[n].gain - settled_gain) < 0.001 * settled_gain;
  });
  EXPECT_GT(within_a_level, 1.5);
  EXPECT_LT(within_a_level, 2.5);
  EXPECT_GT(gain_settled, 3.5);
  EXPECT_LT(gain_settled, 4.5);

  // At 25: a little bright when the fade ends, settled within a second.
  EXPECT_LT(quick.mean_luma[kFadeEnd], settled_luma + 4);
  EXPECT_LT(SecondsUntilItHolds(kFadeEnd, kLitFadeInFrames,
                                [&](int n) {
                                  return std::abs(quick.rows[n].gain - settled_gain) <
                                         0.001 * settled_gain;
                                }),
            1.0);
}

// A frame whose levels are lo..lo+span, with one sample at `top` when it is
// not 0; chroma neutral but for a tint.
Y4mClip LevelClip(int lo, int span, int top) {
  Y4mClip clip = MakeY4mClip(16, 8, 3, 41);
  for (Bytes& frame : clip.frames) {
    for (size_t i = 0; i < 16 * 8; ++i)
      frame[i] = static_cast<uint8_t>(lo + static_cast<int>(i * 7 % 16) * span / 15);
    if (top) frame[5] = static_cast<uint8_t>(top);
  }
  return clip;
}

struct MeasureCase {
  const char* name;
  Y4mClip clip;
  bool modes_agree;
};

// With the white point at the top level, max keeps it there: the gain is
// 255 / (255 - black point), and only the black point moves. Average and
// median take the same gain unless the target curve lifts their level less
// than that: levels below 32 it does not lift at all, and levels past `end`
// less the nearer they are to 255. The same holds for a white point anywhere
// past `end`, where the curve tops out.
TEST(MeasureMode, MakesNoDifferenceWhenHighlightsAreAtTheTop) {
  const std::vector<MeasureCase> cases = {
      {"dim with a highlight at 255", LevelClip(40, 60, 255), true},
      {"bright with a highlight at 255", LevelClip(90, 100, 255), true},
      {"dim without one", LevelClip(40, 60, 0), false},
      {"highlight at 200, past the curve's top", LevelClip(40, 60, 200), true},
      {"highlight at 120, below the curve's top", LevelClip(40, 60, 120), false},
      {"nearly black with a highlight at 255", LevelClip(4, 12, 255), false},
      {"nearly white with a highlight at 255", LevelClip(200, 50, 255), false},
  };
  for (const MeasureCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> outputs;
    for (const char* mode : {"max", "average", "median"}) {
      ScratchFolder folder;
      const ToolResult result = RunOnFiles(folder, c.clip.Stream(), {"--p", mode});
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_NE(result.output, c.clip.Stream()) << "frames left as they were";
      outputs.push_back(result.output);
    }
    const bool agree = outputs[0] == outputs[1] && outputs[1] == outputs[2];
    EXPECT_EQ(agree, c.modes_agree);
  }
}

TEST(MeasureMode, WithHighlightsAtTheTopOnlyTheBlackPointMoves) {
  ScratchFolder folder;
  folder.Write("input.y4m", LevelClip(40, 60, 255).Stream());
  const ToolResult result = RunToolLine(folder, "--report " + Quote(folder.Path("report.csv")) +
                                                    " " + Quote(folder.Path("input.y4m")) + " " +
                                                    Quote(folder.Path("output.bin")));
  EXPECT_EQ(result.status, 0) << result.errors;
  const std::vector<Row> rows = ReadReport(folder.Read("report.csv"));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].black_point_used, 40);
  EXPECT_DOUBLE_EQ(rows[0].gain, 255.0 / (255 - 40));
}

// Chroma is mapped around neutral grey (128) with the frame's gain, so a
// stretched frame's colours move away from grey by the same factor: its
// saturation rises with the stretch.
TEST(Saturation, RisesWithTheGain) {
  const Y4mClip clip = MakeY4mClip(16, 8, 6, 43);
  ScratchFolder folder;
  folder.Write("input.y4m", clip.Stream());
  const ToolResult result = RunToolLine(folder, "--report " + Quote(folder.Path("report.csv")) +
                                                    " " + Quote(folder.Path("input.y4m")) + " " +
                                                    Quote(folder.Path("output.bin")));
  EXPECT_EQ(result.status, 0) << result.errors;
  const std::vector<Row> rows = ReadReport(folder.Read("report.csv"));
  const std::vector<std::string> out = Y4mFrames(result.output, 16, 8);
  ASSERT_EQ(rows.size(), clip.frames.size());
  ASSERT_EQ(out.size(), clip.frames.size());
  for (size_t n = 0; n < out.size(); ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    double in_distance = 0;
    double out_distance = 0;
    double scaled_distance = 0;  // the input's, times the gain, within 0-255
    for (size_t i = 16 * 8; i < out[n].size(); ++i) {
      const int offset = clip.frames[n][i] - 128;
      in_distance += std::abs(offset);
      out_distance += std::abs(static_cast<uint8_t>(out[n][i]) - 128);
      scaled_distance += std::abs(std::clamp(offset * rows[n].gain, -128.0, 127.0));
    }
    EXPECT_GT(rows[n].gain, 1.5);
    EXPECT_GT(out_distance, 1.5 * in_distance);
    // Each sample is a whole code: within one code on average.
    const double samples = static_cast<double>(out[n].size() - 16 * 8);
    EXPECT_NEAR(out_distance / samples, scaled_distance / samples, 1.0);
  }
}

}  // namespace
