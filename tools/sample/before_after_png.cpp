// before_after_png BEFORE.y4m AFTER.y4m OUTPUT.png FRAME...: a contact sheet
// with one row per frame number, the input on the left and the corrected
// output on the right, at half size, the frame number in the margin.
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "pictures/drawing.h"
#include "pictures/png_file.h"
#include "stream/input_file.h"
#include "stream/stream_reader.h"
#include "yuv_picture.h"

using pictures::DigitsWidth;
using pictures::DrawDigits;
using pictures::kInk;
using pictures::kPaper;
using pictures::Paste;
using pictures::RgbImage;
using pictures::WritePng;

namespace {

constexpr int kGap = 8;
constexpr int kMargin = 44;
constexpr int kDigitScale = 3;

// The wanted frames of a YUV4MPEG2 file, as pictures.
std::map<int, RgbImage> ReadFrames(const std::string& path, const std::vector<int>& wanted) {
  stream::InputFile input(path);
  const stream::StreamInput opened = stream::OpenY4m(input);
  std::map<int, RgbImage> pictures;
  stream::StoredFrame frame;
  for (int n = 0; opened.reader->ReadNext(frame); ++n) {
    for (int w : wanted) {
      if (w == n) pictures[n] = HalfSize(YuvToPicture(frame.bytes, opened.format));
    }
  }
  for (int w : wanted) {
    if (!pictures.count(w)) throw std::runtime_error(path + " has no frame " + std::to_string(w));
  }
  return pictures;
}

RgbImage Sheet(const std::map<int, RgbImage>& before, const std::map<int, RgbImage>& after,
               const std::vector<int>& frames) {
  const RgbImage& first = before.at(frames.front());
  const int row_height = first.height + kGap;
  RgbImage sheet(kMargin + 2 * first.width + 2 * kGap,
                 kGap + row_height * static_cast<int>(frames.size()), kPaper);
  for (size_t i = 0; i < frames.size(); ++i) {
    const int top = kGap + row_height * static_cast<int>(i);
    const std::string label = std::to_string(frames[i]);
    DrawDigits(sheet, kMargin - kGap - DigitsWidth(label, kDigitScale),
               top + first.height / 2 - 5 * kDigitScale / 2, label, kDigitScale, kInk);
    Paste(sheet, before.at(frames[i]), kMargin, top);
    Paste(sheet, after.at(frames[i]), kMargin + first.width + kGap, top);
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: before_after_png BEFORE.y4m AFTER.y4m OUTPUT.png FRAME...\n");
    return 2;
  }
  try {
    std::vector<int> frames;
    for (int i = 4; i < argc; ++i)
      frames.push_back(std::stoi(argv[i]));
    WritePng(argv[3], Sheet(ReadFrames(argv[1], frames), ReadFrames(argv[2], frames), frames));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "before_after_png: %s\n", error.what());
    return 1;
  }
  return 0;
}
