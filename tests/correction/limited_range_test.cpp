// A limited-range source: the levels it gives the output parameters a call
// left out, and the note that says which, in each host's wording.
#include "correction/limited_range.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using correction::RangeLevel;

// A call that gave the ints at their positions and nothing else.
struct GivenArguments {
  // Positions the call gave, with their ints; any other position falls to the accessor's default.
  std::map<int, int> given;
  // Strings and floats are never given, so both return their default.
  const char* String(int, const char* def) const { return def; }
  int Int(int i, int def) const {
    const auto value = given.find(i);
    return value == given.end() ? def : value->second;
  }
  double Float(int, float def) const { return def; }
};

// Only min and max take the limited-range levels 16 and 235 when left out. A given value wins, and
// a given dynamicity changes nothing else.
TEST(LimitedRangeSettings, TakeTheLevelsForMinAndMaxLeftOut) {
  struct Case {
    const char* name;
    std::map<int, int> given;  // position 2 is min, 3 max, 4 dynamicity
    int min;
    int max;
    int dynamicity;
  };
  const Case cases[] = {
      {"nothing given", {}, 16, 235, 5},
      {"min given", {{2, 8}}, 8, 235, 5},
      {"max given", {{3, 200}}, 16, 200, 5},
      {"both given", {{2, 4}, {3, 250}}, 4, 250, 5},
      {"another parameter given", {{4, 40}}, 16, 235, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const correction::FilterSettings settings =
        correction::LimitedRangeSettings(GivenArguments{c.given});
    EXPECT_EQ(settings.min, c.min);
    EXPECT_EQ(settings.max, c.max);
    EXPECT_EQ(settings.dynamicity, c.dynamicity);
    // No given int reaches the scene setting, so it keeps its default.
    EXPECT_EQ(settings.scene, correction::kDefaultSettings.scene);
  }
}

TEST(LimitedRangeNote, NamesTheLevelsTakenAndWhatToGiveInstead) {
  // Built from kLimitedRangeLevels, which the expected notes show as min 16, then max 235.
  const std::vector<RangeLevel> both(std::begin(correction::kLimitedRangeLevels),
                                     std::end(correction::kLimitedRangeLevels));
  const std::vector<RangeLevel> max_only = {{"max", 235}};
  const std::vector<RangeLevel> min_only = {{"min", 16}};
  const std::vector<RangeLevel> none;
  struct Case {
    const char* name;
    const std::vector<RangeLevel>& taken;
    const std::vector<RangeLevel>& to_choose;
    const char* prefix;
    std::string note;
  };
  // A note joins each taken level with "and" as prefix, name and level, then names the levels to
  // choose, each with the prefix. It is empty when nothing is taken.
  const Case cases[] = {
      {"a script's parameters", both, both, "",
       "REASON: taking min 16 and max 235; give min and max to choose otherwise"},
      {"one taken, both to choose", max_only, both, "",
       "REASON: taking max 235; give min and max to choose otherwise"},
      {"options of a command line", min_only, min_only, "--",
       "REASON: taking --min 16; give --min to choose otherwise"},
      {"nothing taken", none, both, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(correction::LimitedRangeNote("REASON", c.taken, c.to_choose, c.prefix), c.note);
  }
}

}  // namespace
