/*
 * Checks ProgressText's line for frames done, known total, rate and time left. For example, 200
 * remaining frames at 2.0 fps leave 100 s, shown as 1 min 40 s. Time left is dropped at or past
 * the total or without a total, and the rate is dropped when no time has passed.
 */
#include <gtest/gtest.h>

#include "output/progress.h"

namespace tonewright {
namespace {

struct ProgressCase {
  int64_t done;
  std::optional<int64_t> total;
  double seconds;
  const char* text;
};

TEST(ProgressText, ShowsFramesTotalRateAndTimeLeft) {
  const std::vector<ProgressCase> cases = {
      {120, 300, 2.0, "120/300 frames, 60.0 fps, 3 s left"},
      {100, 300, 50.0, "100/300 frames, 2.0 fps, 1 min 40 s left"},
      {300, 300, 5.0, "300/300 frames, 60.0 fps"},
      {120, std::nullopt, 4.0, "120 frames, 30.0 fps"},
      {0, 10, 0.0, "0/10 frames"},
      {1, std::nullopt, 3.0, "1 frame, 0.3 fps"},
      // A container's count the frames ran past is not shown as "100/98".
      {100, 98, 4.0, "100 frames, 25.0 fps"},
  };
  for (const ProgressCase& c : cases)
    EXPECT_EQ(ProgressText(c.done, c.total, c.seconds), c.text);
}

}  // namespace
}  // namespace tonewright
