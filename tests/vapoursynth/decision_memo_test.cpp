// The memo on its own: whatever order statistics arrive in and decisions
// are asked for, each frame's decision is the one FrameCorrection gives when
// the frames are handed over in order; a scene change is decided without the
// frame before it, any other frame only after it; and full statistics are
// kept only while a decision still needs them. Statistics are computed by
// one claimant at a time, and a decision waits only for statistics being
// computed.
#include "plugin/vapoursynth/decision_memo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <numeric>
#include <random>
#include <thread>

namespace {

using correction::CorrectionDecision;
using correction::FrameStatistics;
using plugin::vs::DecisionMemo;

// Scenes of a few frames whose signatures drift a little from frame to
// frame and jump at each cut; levels vary within each scene.
std::vector<FrameStatistics> SceneStatistics(int count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<FrameStatistics> frames;
  FrameStatistics current{};
  for (int k = 0; k < count; ++k) {
    const bool cut = k == 0 || random() % 7 == 0;
    for (int32_t& bin : current.scene_signature) {
      bin = cut ? static_cast<int32_t>(random() % 200)
                : std::max<int32_t>(0, bin + static_cast<int32_t>(random() % 5) - 2);
    }
    current.pixel_count = 1000;
    current.black_point = static_cast<int32_t>(random() % 60);
    current.white_point = current.black_point + 1 + static_cast<int32_t>(random() % 190);
    current.measured_level = current.black_point + static_cast<int32_t>(random() % 40);
    frames.push_back(current);
  }
  return frames;
}

std::vector<CorrectionDecision> InOrder(const std::vector<FrameStatistics>& frames,
                                        const correction::FilterSettings& settings) {
  correction::FrameCorrection correction(settings);
  std::vector<CorrectionDecision> decisions;
  for (const FrameStatistics& stats : frames)
    decisions.push_back(correction.Next(stats));
  return decisions;
}

void ExpectSame(const CorrectionDecision& actual, const CorrectionDecision& expected, int k) {
  EXPECT_EQ(actual.apply_correction, expected.apply_correction) << k;
  EXPECT_EQ(actual.black_point_used, expected.black_point_used) << k;
  EXPECT_EQ(actual.gain, expected.gain) << k;
  EXPECT_EQ(actual.scene_change, expected.scene_change) << k;
}

TEST(DecisionMemo, AnyOrderGivesTheDecisionsOfFramesServedInOrder) {
  constexpr int kCount = 60;
  for (const int scene : {20, 250}) {
    correction::FilterSettings settings;
    settings.scene = scene;
    settings.measure_mode = correction::MeasureMode::Average;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      const std::vector<FrameStatistics> frames = SceneStatistics(kCount, seed);
      const std::vector<CorrectionDecision> expected = InOrder(frames, settings);
      DecisionMemo memo(kCount, settings, settings);
      std::mt19937 random(seed);
      std::vector<int> order(kCount);
      std::iota(order.begin(), order.end(), 0);
      std::shuffle(order.begin(), order.end(), random);
      // Statistics arrive in a shuffled order; after each, every frame is
      // asked for its decision, in another shuffled order.
      for (const int k : order) {
        memo.StoreStatistics(k, frames[k], false);
        std::vector<int> asks = order;
        std::shuffle(asks.begin(), asks.end(), random);
        for (const int j : asks)
          memo.TryDecide(j);
      }
      // Whatever is left undecided follows from the frame before it.
      for (int k = 0; k < kCount; ++k) {
        ASSERT_TRUE(memo.TryDecide(k)) << k;
        ExpectSame(memo.Record(k).decision, expected[k], k);
      }
      EXPECT_EQ(memo.OpenStatisticsCount(), 0u);
    }
  }
}

TEST(DecisionMemo, OnlyASceneChangeIsDecidedWithoutTheFrameBefore) {
  correction::FilterSettings settings;
  const std::vector<FrameStatistics> frames = SceneStatistics(40, 3);
  const std::vector<CorrectionDecision> expected = InOrder(frames, settings);
  DecisionMemo memo(40, settings, settings);
  for (int k = 0; k < 40; ++k)
    memo.StoreStatistics(k, frames[k], false);
  for (int k = 39; k >= 1; --k) {
    EXPECT_EQ(memo.TryDecide(k), expected[k].scene_change) << k;
    EXPECT_TRUE(memo.MissingStatistics(k).empty()) << k;
  }
}

TEST(DecisionMemo, TellsWhichStatisticsADecisionLacks) {
  correction::FilterSettings settings;
  const std::vector<FrameStatistics> frames = SceneStatistics(5, 4);
  DecisionMemo memo(5, settings, settings);
  EXPECT_EQ(memo.MissingStatistics(0), std::vector<int>{0});
  EXPECT_EQ(memo.MissingStatistics(3), (std::vector<int>{2, 3}));
  memo.StoreStatistics(3, frames[3], false);
  EXPECT_EQ(memo.MissingStatistics(3), std::vector<int>{2});
  EXPECT_FALSE(memo.TryDecide(3));
  memo.StoreStatistics(0, frames[0], false);
  EXPECT_TRUE(memo.TryDecide(0));
  EXPECT_TRUE(memo.MissingStatistics(0).empty());
}

// A linear pass keeps the full statistics of the last frame only, and the
// levels of every frame.
TEST(DecisionMemo, FullStatisticsLastOnlyWhileADecisionNeedsThem) {
  correction::FilterSettings settings;
  const std::vector<FrameStatistics> frames = SceneStatistics(100, 5);
  DecisionMemo memo(100, settings, settings);
  for (int k = 0; k < 100; ++k) {
    memo.StoreStatistics(k, frames[k], false);
    ASSERT_TRUE(memo.TryDecide(k));
    EXPECT_LE(memo.OpenStatisticsCount(), 1u) << k;
  }
  EXPECT_EQ(memo.OpenStatisticsCount(), 0u);
  EXPECT_EQ(memo.Record(42).levels.white_point, frames[42].white_point);
}

// Limited-range frames are decided with their own settings, and their
// history carries on into full-range frames as the frames were decided.
TEST(DecisionMemo, EachFrameIsDecidedWithTheSettingsOfItsRange) {
  correction::FilterSettings full;
  full.scene = 250;
  correction::FilterSettings limited = full;
  limited.min = 16;
  limited.max = 235;
  const std::vector<FrameStatistics> frames = SceneStatistics(10, 6);
  DecisionMemo memo(10, full, limited);
  correction::CorrectionHistory history;
  for (int k = 9; k >= 0; --k)
    memo.StoreStatistics(k, frames[k], k % 3 == 0);
  for (int k = 0; k < 10; ++k) {
    const correction::FrameCorrection correction(k % 3 == 0 ? limited : full);
    const CorrectionDecision expected = correction::DecideCorrection(
        frames[k], correction.settings(), correction.target_curve(), history);
    correction::RecordHistory(frames[k].scene_signature, expected, history);
    ASSERT_TRUE(memo.TryDecide(k));
    ExpectSame(memo.Record(k).decision, expected, k);
    EXPECT_EQ(memo.Record(k).limited_range, k % 3 == 0);
  }
}

// Statistics stored in any order, each followed by DecideOnward, leave every
// frame decided as in order, without a decision being asked for.
TEST(DecisionMemo, DecidingOnwardFromNewStatisticsDecidesWhatFollows) {
  correction::FilterSettings settings;
  settings.scene = 250;
  constexpr int kCount = 30;
  const std::vector<FrameStatistics> frames = SceneStatistics(kCount, 7);
  const std::vector<CorrectionDecision> expected = InOrder(frames, settings);
  for (const std::vector<int>& order :
       {std::vector<int>{5, 3, 4, 1, 2, 0}, std::vector<int>{0, 1, 2, 3, 4, 5},
        std::vector<int>{5, 4, 3, 2, 1, 0}}) {
    DecisionMemo memo(kCount, settings, settings);
    for (const int k : order) {
      memo.StoreStatistics(k, frames[k], false);
      memo.DecideOnward(k);
    }
    for (int k = 0; k <= 5; ++k) {
      ASSERT_TRUE(memo.HasDecision(k)) << k;
      ExpectSame(memo.Record(k).decision, expected[k], k);
    }
    EXPECT_FALSE(memo.HasDecision(6));
  }
}

TEST(DecisionMemo, OneClaimantComputesAFramesStatistics) {
  correction::FilterSettings settings;
  const std::vector<FrameStatistics> frames = SceneStatistics(3, 8);
  DecisionMemo memo(3, settings, settings);
  ASSERT_TRUE(memo.ClaimStatistics(1));
  // A second claimant waits for the first, then finds the statistics in.
  std::future<bool> second =
      std::async(std::launch::async, [&] { return memo.ClaimStatistics(1); });
  memo.StoreStatistics(1, frames[1], false);
  EXPECT_FALSE(second.get());
  EXPECT_FALSE(memo.ClaimStatistics(1));
  // A claim given up passes to whoever waits.
  ASSERT_TRUE(memo.ClaimStatistics(2));
  second = std::async(std::launch::async, [&] { return memo.ClaimStatistics(2); });
  memo.DropClaim(2);
  EXPECT_TRUE(second.get());
}

// A decision waits while statistics before it are claimed, and no longer
// than until they are in; without a claimant for them it does not wait.
TEST(DecisionMemo, ADecisionWaitsOnlyForStatisticsBeingComputed) {
  correction::FilterSettings settings;
  settings.scene = 250;
  const std::vector<FrameStatistics> frames = SceneStatistics(4, 9);
  const std::vector<CorrectionDecision> expected = InOrder(frames, settings);
  DecisionMemo memo(4, settings, settings);
  memo.StoreStatistics(3, frames[3], false);
  EXPECT_FALSE(memo.AwaitDecision(3));
  for (const int k : {0, 1, 2})
    ASSERT_TRUE(memo.ClaimStatistics(k));
  std::future<bool> decided = std::async(std::launch::async, [&] { return memo.AwaitDecision(3); });
  for (const int k : {2, 0, 1}) {
    memo.StoreStatistics(k, frames[k], false);
    memo.DecideOnward(k);
  }
  ASSERT_TRUE(decided.get());
  ExpectSame(memo.Record(3).decision, expected[3], 3);
  // A claim given up leaves nothing to wait for.
  DecisionMemo other(4, settings, settings);
  other.StoreStatistics(1, frames[1], false);
  ASSERT_TRUE(other.ClaimStatistics(0));
  decided = std::async(std::launch::async, [&] { return other.AwaitDecision(1); });
  other.DropClaim(0);
  EXPECT_FALSE(decided.get());
}

}  // namespace
