// The --report CSV read back, line by line, for the tests that check what it
// says: every cell is checked for its form as it is read.
#ifndef LEVELWISE_TESTS_TONEWRIGHT_REPORT_ROWS_H
#define LEVELWISE_TESTS_TONEWRIGHT_REPORT_ROWS_H

#include <cstdint>
#include <string>
#include <vector>

extern const std::string kReportHeader;

struct Row {
  int64_t request = 0;
  int frame = 0;
  int black_point = 0;
  int white_point = 0;
  int measured_level = 0;
  bool scene_change = false;
  int black_point_used = 0;
  double gain = 0;
  std::string gain_text;
  bool corrected = false;
};

std::vector<std::string> Split(const std::string& text, char separator);

// The report's lines after the header, which must be exactly kReportHeader;
// every line ends in a newline.
std::vector<Row> ReadReport(const std::string& text);

#endif
