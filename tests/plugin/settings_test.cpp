/*
 * Calls ReadFilterSettings directly on argument arrays built the way the host hands them over,
 * with no library loaded. It checks the defaults for absent arguments, that given values are
 * stored without range checks, and that the two angles arrive in single precision. It also maps
 * keywords through ParseMeasureMode, both directly and through position 1 of the array.
 */
#include <gtest/gtest.h>

#include "plugin/levelwise.h"
#include "support/test_clips.h"

using correction::FilterSettings;
using correction::MeasureMode;
using correction::ParseMeasureMode;
using plugin::ReadFilterSettings;

namespace {

// The argument array as the host hands it over: position 0 the clip, then the
// nine optional arguments, undefined where the script gave none.
AVSValue Arguments(const std::vector<std::pair<int, AVSValue>>& given) {
  // Ten default AVSValues stand for undefined arguments; the positions are 1 p, 2 min, 3 max, 4
  // dynamicity, 5 scene, 6 start, 7 end, 8 start_angle and 9 end_angle, and each given position
  // must lie in 0 to 9.
  std::vector<AVSValue> values(10);
  for (const auto& [position, value] : given)
    values[position] = value;
  return AVSValue(values.data(), 10);
}

TEST(ReadFilterSettings, AbsentArgumentsTakeTheirDefaults) {
  const FilterSettings settings = ReadFilterSettings(Arguments({}));
  EXPECT_EQ(settings.measure_mode, MeasureMode::Max);
  EXPECT_EQ(settings.min, 0);
  EXPECT_EQ(settings.max, 255);
  EXPECT_EQ(settings.dynamicity, 5);
  EXPECT_EQ(settings.scene, 20);
  EXPECT_EQ(settings.start, 0);
  EXPECT_EQ(settings.end, 153);
}

TEST(ReadFilterSettings, ValuesAreStoredWithoutRangeChecks) {
  // -10, 300, 500, 0, -7 and 1000 lie outside any sensible range, yet each must come back exactly
  // as given.
  const FilterSettings settings = ReadFilterSettings(Arguments({{2, AVSValue(-10)},
                                                                {3, AVSValue(300)},
                                                                {4, AVSValue(500)},
                                                                {5, AVSValue(0)},
                                                                {6, AVSValue(-7)},
                                                                {7, AVSValue(1000)}}));
  EXPECT_EQ(settings.min, -10);
  EXPECT_EQ(settings.max, 300);
  EXPECT_EQ(settings.dynamicity, 500);
  EXPECT_EQ(settings.scene, 0);
  EXPECT_EQ(settings.start, -7);
  EXPECT_EQ(settings.end, 1000);
}

// The angles, the two float arguments, arrive in single precision: absent,
// they are the floats nearest 0.14 and 0.02, as a script that gives those
// values passes them; any value is stored as it came, an int too.
TEST(ReadFilterSettings, AnglesArriveInSinglePrecision) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, AVSValue>> given;
    double start_angle;
    double end_angle;
  };
  // The double 0.14 read as a float is 0.14000000059604645, and 0.02 is 0.019999999552965164. An
  // absent angle and one given as a script double must both equal these, while 0.5 and the int 2
  // are exact in a float.
  const Case cases[] = {
      {"absent: the defaults", {}, 0.14000000059604645, 0.019999999552965164},
      {"given as the defaults",
       {{8, AVSValue(0.14)}, {9, AVSValue(0.02)}},
       0.14000000059604645,
       0.019999999552965164},
      {"stored as they came, an int for a float", {{8, AVSValue(0.5)}, {9, AVSValue(2)}}, 0.5, 2.0},
  };
  for (const Case& c : cases) {
    const FilterSettings settings = ReadFilterSettings(Arguments(c.given));
    EXPECT_EQ(settings.start_angle, c.start_angle) << c.name;
    EXPECT_EQ(settings.end_angle, c.end_angle) << c.name;
  }
}

struct KeywordCase {
  const char* keyword;
  MeasureMode mode;
  // Quoting the keyword makes the empty and space-padded cases visible in test names.
  friend void PrintTo(const KeywordCase& c, std::ostream* os) { *os << '"' << c.keyword << '"'; }
};

class MeasureModeKeyword : public testing::TestWithParam<KeywordCase> {};

TEST_P(MeasureModeKeyword, SelectsTheMode) {
  EXPECT_EQ(ParseMeasureMode(GetParam().keyword), GetParam().mode);
  const FilterSettings settings =
      ReadFilterSettings(Arguments({{1, AVSValue(GetParam().keyword)}}));
  EXPECT_EQ(settings.measure_mode, GetParam().mode);
}

// max, average and median match without regard to case. Every other keyword falls back to Average,
// whether a short form, a longer word, a space before or after, the empty string or a non-ASCII
// spelling.
INSTANTIATE_TEST_SUITE_P(
    Keywords, MeasureModeKeyword,
    testing::Values(
        KeywordCase{"max", MeasureMode::Max}, KeywordCase{"MAX", MeasureMode::Max},
        KeywordCase{"Max", MeasureMode::Max}, KeywordCase{"mAx", MeasureMode::Max},
        KeywordCase{"average", MeasureMode::Average}, KeywordCase{"AVERAGE", MeasureMode::Average},
        KeywordCase{"median", MeasureMode::Median}, KeywordCase{"Median", MeasureMode::Median},
        KeywordCase{"avg", MeasureMode::Average}, KeywordCase{"maximum", MeasureMode::Average},
        KeywordCase{"max ", MeasureMode::Average}, KeywordCase{" max", MeasureMode::Average},
        KeywordCase{"ma", MeasureMode::Average}, KeywordCase{"", MeasureMode::Average},
        KeywordCase{"m\xC3\xA1x", MeasureMode::Average}));

}  // namespace
