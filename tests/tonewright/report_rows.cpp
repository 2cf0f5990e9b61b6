/*
 * Turns the tool's --report CSV text into Row values for the tests. Split cuts the text into lines
 * and each line into cells. Whole and Flag parse each cell and record a gtest failure when its
 * form is wrong, yet still return a value so reading goes on.
 */
#include "report_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>

const std::string kReportHeader =
    "request,frame,black_point,white_point,measured_level,scene_change,black_point_used,gain,"
    "corrected";

namespace {

// Base-10 parse; the expectation fails when the text is empty or strtoll stops early, as at 'x' in
// "12x", but the partial value is still returned.
int64_t Whole(const std::string& text) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  EXPECT_TRUE(!text.empty() && *end == '\0') << '"' << text << "\" is not a whole number";
  return value;
}

bool Flag(const std::string& text) {
  EXPECT_TRUE(text == "0" || text == "1") << '"' << text << "\" is not 0 or 1";
  return text == "1";
}

}  // namespace

// Empty parts are kept: "a,,b" gives three parts, a trailing separator gives a trailing empty
// part, and "" gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::vector<Row> ReadReport(const std::string& text) {
  std::vector<Row> rows;
  std::vector<std::string> lines = Split(text, '\n');
  // A final newline makes the last part empty, so popping it leaves only real lines.
  EXPECT_EQ(lines.back(), "") << "the report does not end with a newline";
  lines.pop_back();
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return rows;
  EXPECT_EQ(lines.front(), kReportHeader);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> cells = Split(lines[i], ',');
    EXPECT_EQ(cells.size(), 9u) << lines[i];
    // A line with the wrong cell count is reported and skipped rather than read out of range.
    if (cells.size() != 9) continue;
    Row row;
    row.request = Whole(cells[0]);
    row.frame = static_cast<int>(Whole(cells[1]));
    row.black_point = static_cast<int>(Whole(cells[2]));
    row.white_point = static_cast<int>(Whole(cells[3]));
    row.measured_level = static_cast<int>(Whole(cells[4]));
    row.scene_change = Flag(cells[5]);
    row.black_point_used = static_cast<int>(Whole(cells[6]));
    // The gain's text is kept beside its value so tests can check its exact printed form.
    row.gain_text = cells[7];
    row.gain = std::strtod(cells[7].c_str(), nullptr);
    row.corrected = Flag(cells[8]);
    rows.push_back(row);
  }
  return rows;
}
