// What the help and the manual page say of a parameter, made from the
// filter's table: the keywords a string takes, the level a limited-range
// stream gives it, and its default in place in the manual's paragraph.
#include "command/parameter_notes.h"

#include <gtest/gtest.h>

namespace tonewright {
namespace {

TEST(ParameterNotes, CarryKeywordsLimitedRangeLevelsAndDefaults) {
  struct Case {
    const char* name;
    std::string meaning;
    std::string manual;
  };
  const Case cases[] = {
      {"p", "how a frame's level is measured: max, average or median",
       "How a frame's level is measured: its brightest level, its mean or its median.\n"
       "Default max."},
      {"max", "highest output level; 235 for limited-range or untagged YUV",
       "Highest output level. Default 255, or 235 for a limited-range stream."},
      {"scene", "scene-change threshold, percent",
       "Scene-change threshold, in percent. Default 20; 0 turns smoothing off."},
      {"end_angle", "knee slope at end, relative to the straight line",
       "Slope of the knee at end, on the same scale. Default 0.02."},
  };
  const std::vector<ParameterNote> notes = ParameterNotes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParameterNote* note = FindNote(notes, c.name);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->meaning, c.meaning);
    EXPECT_EQ(note->manual, c.manual);
  }
}

}  // namespace
}  // namespace tonewright
