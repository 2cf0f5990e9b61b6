/*
 * Checks how frame-order text is parsed and walked. Lists expand in the order written, repeats
 * kept. Bad syntax raises UsageError and numbers too large raise ToolError. FirstOutside and
 * HighestFrame report frames against a clip's count. A FrameSequence built without an order counts
 * up from zero.
 */
#include "input/frame_order.h"

#include <gtest/gtest.h>

#include "shared/tool_error.h"

namespace tonewright {
namespace {

// Drains a FrameSequence into a vector, so each case can compare the whole expansion at once.
std::vector<int> Walk(const FrameOrder& order) {
  FrameSequence sequence(order);
  std::vector<int> frames;
  // Stops at the first empty optional, so it only suits a finite order; an order-less sequence
  // never ends.
  while (const auto n = sequence.Next())
    frames.push_back(*n);
  return frames;
}

struct OrderCase {
  const char* text;
  std::vector<int> frames;
};

TEST(FrameOrder, ListsExpandInRequestOrder) {
  const std::vector<OrderCase> cases = {
      {"0", {0}},
      {"0-3", {0, 1, 2, 3}},
      {"3-0", {3, 2, 1, 0}},
      {"0-2,5,5,1", {0, 1, 2, 5, 5, 1}},
      {"7-7,2", {7, 2}},
  };
  for (const OrderCase& c : cases) {
    const FrameOrder order = ParseFrameOrder(c.text);
    EXPECT_EQ(Walk(order), c.frames) << c.text;
    EXPECT_EQ(OrderLength(order), static_cast<int64_t>(c.frames.size())) << c.text;
  }
}

TEST(FrameOrder, MalformedListsAreUsageErrors) {
  for (const char* text :
       {"", ",", "1,", ",1", "a", "1-", "-1", "1-2-3", "1.5", " 1", "1 ", "+1"}) {
    EXPECT_THROW(ParseFrameOrder(text), UsageError) << '"' << text << '"';
  }
}

TEST(FrameOrder, NumbersBeyondAnyClipAreOutsideIt) {
  for (const char* text : {"2147483648", "5,0-99999999999999999999999"}) {
    EXPECT_THROW(ParseFrameOrder(text), ToolError) << '"' << text << '"';
  }
}

struct OutsideCase {
  const char* text;
  int64_t frame_count;
  std::optional<int> outside;
};

TEST(FrameOrder, TheFirstNumberOutsideTheClipIsFound) {
  const std::vector<OutsideCase> cases = {
      {"0-9", 10, std::nullopt}, {"0-10", 10, 10}, {"12,11", 10, 12},        {"9-0,3", 5, 9},
      {"1,3-20", 5, 5},          {"0", 0, 0},      {"4,4", 5, std::nullopt},
  };
  for (const OutsideCase& c : cases)
    EXPECT_EQ(FirstOutside(ParseFrameOrder(c.text), c.frame_count), c.outside) << c.text;
  EXPECT_EQ(HighestFrame(ParseFrameOrder("3,9-1,4")), 9);
}

TEST(FrameOrder, AHugeRangeCostsNoMemory) {
  const FrameOrder order = ParseFrameOrder("0-2000000000");
  // A range is stored as one run however long it is, so its two billion frames take no space.
  EXPECT_EQ(order.runs.size(), 1u);
  EXPECT_EQ(OrderLength(order), 2000000001);
}

TEST(FrameOrder, WithoutAListTheSequenceCountsUp) {
  FrameSequence sequence(std::nullopt);
  for (int expected = 0; expected < 5; ++expected)
    EXPECT_EQ(sequence.Next(), expected);
}

}  // namespace
}  // namespace tonewright
