// The reading of a call's arguments, derived from the table of parameters:
// every parameter is asked for once, at its position in the registered
// signatures, in argument order, with its default; a host sees these reads.
#include "correction/filter_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A read as a host sees it: the position, the type asked for and the default
// offered.
struct Read {
  int position;
  char type;
  std::string keyword;
  double number;
  bool operator==(const Read&) const = default;
  friend void PrintTo(const Read& read, std::ostream* os) {
    *os << read.position << ' ' << read.type << ' ' << read.keyword << read.number;
  }
};

// Arguments the call left out, every read recorded.
struct RecordingArguments {
  std::vector<Read>& reads;
  const char* String(int i, const char* def) const {
    reads.push_back({i, 's', def, 0});
    return def;
  }
  int Int(int i, int def) const {
    reads.push_back({i, 'i', "", double(def)});
    return def;
  }
  double Float(int i, float def) const {
    reads.push_back({i, 'f', "", double(def)});
    return def;
  }
};

// The angles' defaults are offered in single precision, as a host reads them.
TEST(SettingsFromArguments, AsksForEachParameterOnceInOrderWithItsDefault) {
  const std::vector<Read> expected = {
      {1, 's', "max", 0},
      {2, 'i', "", 0},
      {3, 'i', "", 255},
      {4, 'i', "", 5},
      {5, 'i', "", 20},
      {6, 'i', "", 0},
      {7, 'i', "", 153},
      {8, 'f', "", double{0.14f}},
      {9, 'f', "", double{0.02f}},
  };
  std::vector<Read> reads;
  const correction::FilterSettings settings =
      correction::SettingsFromArguments(RecordingArguments{reads});
  EXPECT_EQ(reads, expected);
  EXPECT_EQ(settings.measure_mode, correction::MeasureMode::Max);
}

}  // namespace
