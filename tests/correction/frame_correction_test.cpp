#include "correction/frame_correction.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "correction/frame_correction.h"
#include "correction/target_curve.h"

using namespace correction;

namespace {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// A frame with the given levels whose coarse histogram holds `signature_total`
// samples in its first bin.
FrameStatistics Frame(int32_t black_point, int32_t white_point, int32_t measured_level,
                      int32_t signature_total = 100) {
  FrameStatistics stats{};
  stats.black_point = black_point;
  stats.white_point = white_point;
  stats.measured_level = measured_level;
  stats.scene_signature[0] = signature_total;
  return stats;
}

// History whose signature is the frame's own: the frame continues the scene.
CorrectionHistory SameScene(const FrameStatistics& stats, int32_t prev_black_point,
                            double prev_gain) {
  CorrectionHistory history;
  history.prev_signature = stats.scene_signature;
  history.prev_black_point = prev_black_point;
  history.prev_gain = prev_gain;
  return history;
}

TargetCurve DefaultCurve() {
  TargetCurve curve{};
  BuildTargetCurve(FilterSettings{}, curve);
  return curve;
}

TargetCurve FlatCurve(int32_t target) {
  TargetCurve curve{};
  curve.fill(target);
  return curve;
}

TEST(DefaultCurve, HasTheEntriesTheGainTableUses) {
  const TargetCurve curve = DefaultCurve();
  EXPECT_EQ(curve[2], 0);
  EXPECT_EQ(curve[30], 29);
  EXPECT_EQ(curve[100], 186);
  EXPECT_EQ(curve[128], 237);
  EXPECT_EQ(curve[200], 255);
  EXPECT_EQ(curve[255], 255);
}

// The frame's own gain, checked on the first frame of a filter: the empty
// history makes it a scene change, so nothing is blended in.
struct GainCase {
  std::string name;
  MeasureMode mode;
  int32_t black_point;
  int32_t white_point;
  int32_t measured_level;
  double gain;
  bool applied;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GainCase& c, std::ostream* os) {
  *os << c.name;
}

class GainRuleTest : public testing::TestWithParam<GainCase> {};

TEST_P(GainRuleTest, GivesTheWorkedGain) {
  const GainCase& c = GetParam();
  FilterSettings settings;
  settings.measure_mode = c.mode;
  const CorrectionDecision decision =
      DecideCorrection(Frame(c.black_point, c.white_point, c.measured_level), settings,
                       DefaultCurve(), CorrectionHistory{});
  EXPECT_EQ(decision.gain, c.gain);
  EXPECT_EQ(decision.apply_correction, c.applied);
  EXPECT_EQ(decision.black_point_used, c.black_point);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, GainRuleTest,
    testing::Values(
        GainCase{"MaxStretch", MeasureMode::Max, 16, 200, 200, 1.3858695652173914, true},
        GainCase{"MaxAlreadySpansTarget", MeasureMode::Max, 0, 255, 255, 1.0, false},
        GainCase{"MaxDarkFrame", MeasureMode::Max, 0, 2, 2, 0.0, true},
        GainCase{"MaxBlackOnePlusOne", MeasureMode::Max, 0, 1, 1, 0.0, true},
        GainCase{"AverageRangeGain", MeasureMode::Average, 10, 240, 100, 1.108695652173913, true},
        GainCase{"AverageCapped", MeasureMode::Average, 10, 60, 30, 0.9666666666666667, true},
        GainCase{"AverageMeasuredZero", MeasureMode::Average, 10, 60, 0, 1.0, true},
        GainCase{"MedianFullRange", MeasureMode::Median, 0, 255, 128, 1.0, true},
        GainCase{"MaxOneLevel", MeasureMode::Max, 50, 50, 50, 1.0, false},
        GainCase{"AverageOneLevel", MeasureMode::Average, 50, 50, 50, 1.0, false},
        GainCase{"MedianOneLevel", MeasureMode::Median, 50, 50, 0, 1.0, false},
        GainCase{"NoPixels", MeasureMode::Max, 256, -1, -1, 1.0, false}),
    [](const testing::TestParamInfo<GainCase>& info) { return info.param.name; });

// The scene test on its own: a one-level frame is left uncorrected by the
// gain rule, so the decision is applied exactly when the frame continues the
// scene.
struct SceneCase {
  std::string name;
  int32_t signature_change;
  int32_t signature_total;
  int32_t scene;
  bool continues;
};

void PrintTo(const SceneCase& c, std::ostream* os) {
  *os << c.name;
}

class SceneTestTest : public testing::TestWithParam<SceneCase> {
 protected:
  static CorrectionDecision Decide(const SceneCase& c) {
    const FrameStatistics stats = Frame(50, 50, 50, c.signature_total);
    CorrectionHistory history;
    history.prev_signature[0] = c.signature_total - c.signature_change;
    FilterSettings settings;
    settings.scene = c.scene;
    return DecideCorrection(stats, settings, DefaultCurve(), history);
  }
};

// The percentage is compared strictly, and the flag says which of the two
// the decision took: the frame's own values at a new scene, a blend within
// one.
TEST_P(SceneTestTest, ComparesThePercentageStrictlyAndFlagsANewScene) {
  const CorrectionDecision decision = Decide(GetParam());
  EXPECT_EQ(decision.apply_correction, GetParam().continues);
  EXPECT_EQ(decision.scene_change, !GetParam().continues);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, SceneTestTest,
    testing::Values(SceneCase{"JustBelowThreshold", 29, 100, 29, true},
                    SceneCase{"JustAboveThreshold", 7, 100, 7, false},
                    SceneCase{"EqualToThreshold", 1, 5, 20, false},
                    SceneCase{"RepeatWithZeroThreshold", 0, 50, 0, false},
                    SceneCase{"RepeatWithNegativeThreshold", 0, 50, -5, false},
                    SceneCase{"RepeatWithPositiveThreshold", 0, 50, 1, true},
                    SceneCase{"FirstFrameAtThreshold100", 100, 100, 100, false},
                    SceneCase{"FirstFrameAboveThreshold100", 100, 100, 101, true},
                    SceneCase{"NoPixelsAboveAnyThreshold", 0, 0, kInt32Max, false}),
    [](const testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

TEST(SceneTest, MostAFrameCanDifferIsTwiceItsTotal) {
  FrameStatistics stats = Frame(50, 50, 50);
  CorrectionHistory history;
  history.prev_signature[1] = 100;  // no bin in common: 200 percent
  FilterSettings settings;
  settings.scene = 200;
  EXPECT_FALSE(DecideCorrection(stats, settings, DefaultCurve(), history).apply_correction);
  settings.scene = 201;
  EXPECT_TRUE(DecideCorrection(stats, settings, DefaultCurve(), history).apply_correction);
}

// Smoothing within a scene. The frame's own gain comes from a Max-mode frame
// whose white point lies 50 levels above its black point and a flat curve.
struct SmoothingCase {
  std::string name;
  int32_t dynamicity;
  int32_t prev_black_point;
  int32_t black_point;
  int32_t white_point;
  int32_t target;
  double prev_gain;
  int32_t black_point_used;
  double gain;
};

void PrintTo(const SmoothingCase& c, std::ostream* os) {
  *os << c.name;
}

class SmoothingTest : public testing::TestWithParam<SmoothingCase> {};

TEST_P(SmoothingTest, BlendsWithThePreviousFrame) {
  const SmoothingCase& c = GetParam();
  FilterSettings settings;
  settings.dynamicity = c.dynamicity;
  const FrameStatistics stats = Frame(c.black_point, c.white_point, c.white_point);
  const CorrectionDecision decision = DecideCorrection(
      stats, settings, FlatCurve(c.target), SameScene(stats, c.prev_black_point, c.prev_gain));
  EXPECT_EQ(decision.black_point_used, c.black_point_used);
  EXPECT_EQ(decision.gain, c.gain);
  EXPECT_TRUE(decision.apply_correction);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, SmoothingTest,
    testing::Values(
        // Own gain 70 / 50 = 1.4.
        SmoothingCase{"TruncatesJustBelowOne", 5, 0, 19, 69, 70, 1.0, 0, 1.02},
        SmoothingCase{"ReachesOne", 5, 0, 20, 70, 70, 1.0, 1, 1.02},
        // Own gain 1.0: the frame already spans [0, 50].
        SmoothingCase{"OwnGainUncorrected", 5, 10, 0, 50, 50, 1.2, 9, 1.19},
        // Own gain 65 / 50 = 1.3.
        SmoothingCase{"FivePercent", 5, 30, 40, 90, 65, 1.1, 30, 1.1099999999999999},
        SmoothingCase{"HalfAndHalf", 50, 30, 40, 90, 65, 1.1, 35, 1.2000000000000002},
        SmoothingCase{"OneLevelFrameIsApplied", 5, 40, 50, 50, 0, 1.2, 40, 1.19},
        SmoothingCase{"DynamicityZeroKeepsHistory", 0, 12, 40, 90, 65, 1.1, 12, 1.1},
        SmoothingCase{"DynamicityHundredTakesOwn", 100, 12, 40, 90, 65, 1.1, 40, 1.3},
        SmoothingCase{"DynamicityHundredForcesApply", 100, 12, 40, 40, 65, 1.1, 40, 1.0},
        SmoothingCase{"DynamicityTwoHundredExtrapolates", 200, 0, 30, 80, 50, 1.0, 60, 1.0},
        // Far beyond the int32 range the black point takes the most negative value.
        SmoothingCase{"BlackPointBeyondInt32", kInt32Max, 0, 255, 255, 0, 1.0, kInt32Min, 1.0},
        SmoothingCase{"NegativeHugeDynamicity", kInt32Min, 0, 255, 255, 0, 1.0, kInt32Min, 1.0}),
    [](const testing::TestParamInfo<SmoothingCase>& info) { return info.param.name; });

TEST(Smoothing, PassesANaNGainThrough) {
  const FrameStatistics stats = Frame(10, 10, 10);
  const CorrectionDecision decision =
      DecideCorrection(stats, FilterSettings{}, DefaultCurve(),
                       SameScene(stats, 0, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(std::isnan(decision.gain));
  EXPECT_TRUE(decision.apply_correction);
}

// Hand-made records may hold any values; the decision stays defined. The
// signature sums wrap to a total of -96 and a change of 96, a difference of
// -100 percent, so the frame continues the scene and its black point is
// blended: INT32_MIN * 0.05 truncated.
TEST(DecideCorrection, ExtremeRecordsWrapAndStayDefined) {
  FilterSettings settings;
  settings.min = kInt32Min;
  settings.max = kInt32Max;
  settings.measure_mode = MeasureMode::Average;
  FrameStatistics stats = Frame(kInt32Min, kInt32Max, 1000);
  stats.scene_signature.fill(kInt32Max);
  CorrectionHistory history;
  history.prev_signature.fill(kInt32Min);
  const CorrectionDecision decision = DecideCorrection(stats, settings, DefaultCurve(), history);
  EXPECT_TRUE(decision.apply_correction);
  EXPECT_EQ(decision.black_point_used, -107374182);
}

TEST(DecideCorrection, MeasuredLevelOutsideTheTableReadsTheNearestEntry) {
  TargetCurve curve = FlatCurve(100);
  curve[255] = 200;
  FilterSettings settings;
  settings.measure_mode = MeasureMode::Average;
  const CorrectionDecision decision =
      DecideCorrection(Frame(0, 255, 400), settings, curve, CorrectionHistory{});
  EXPECT_EQ(decision.gain, 200.0 / 400.0);
}

TEST(RecordHistory, StoresTheValuesThatWereUsed) {
  SceneSignature signature{};
  signature[5] = 7;
  signature[95] = 3;
  CorrectionHistory history;
  RecordHistory(signature, CorrectionDecision{false, 42, 0.75}, history);
  EXPECT_EQ(history.prev_signature, signature);
  EXPECT_EQ(history.prev_black_point, 42);
  EXPECT_EQ(history.prev_gain, 0.75);
}

// Two requests of the same frame: the second is compared with its own
// signature and blended with what the first one used.
TEST(RecordHistory, RepeatedFrameIsSmoothedAgainstTheFirstRequest) {
  const FrameStatistics stats = Frame(20, 70, 70);
  const TargetCurve curve = FlatCurve(70);  // own gain 1.4
  FilterSettings settings;
  CorrectionHistory history;
  const CorrectionDecision first = DecideCorrection(stats, settings, curve, history);
  EXPECT_EQ(first.gain, 1.4);
  EXPECT_EQ(first.black_point_used, 20);
  RecordHistory(stats.scene_signature, first, history);
  const CorrectionDecision second = DecideCorrection(stats, settings, curve, history);
  EXPECT_EQ(second.black_point_used, 20);
  EXPECT_EQ(second.gain, 0.95 * 1.4 + 0.05 * 1.4);
}

// Through the per-frame object, as a run of requests meets it: the first
// frame of a filter starts a scene, a repeat continues it, a cut starts
// another, and going back is a cut again. A new scene takes the frame's own
// black point.
TEST(FrameCorrection, FlagsTheRequestsThatStartAScene) {
  const FrameStatistics dark = Frame(10, 60, 60);
  FrameStatistics bright = Frame(100, 200, 200);
  bright.scene_signature = {};
  bright.scene_signature[20] = 100;
  struct Step {
    const char* name;
    const FrameStatistics& stats;
    bool scene_change;
  };
  const Step steps[] = {{"first frame", dark, true},
                        {"repeat", dark, false},
                        {"cut", bright, true},
                        {"same scene", bright, false},
                        {"back to the first", dark, true}};
  FrameCorrection correction{FilterSettings{}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const CorrectionDecision decision = correction.Next(step.stats);
    EXPECT_EQ(decision.scene_change, step.scene_change);
    if (step.scene_change) {
      EXPECT_EQ(decision.black_point_used, step.stats.black_point);
    }
  }
}

}  // namespace
