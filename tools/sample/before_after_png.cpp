// before_after_png BEFORE AFTER OUTPUT.png FRAME...: a contact sheet with one
// row per frame number, BEFORE on the left and AFTER on the right, at half
// size, the frame number in the margin. BEFORE and AFTER are YUV4MPEG2
// files (4:2:0 or monochrome, 8 to 16 bits), or video files where the build
// reads them.
#include <algorithm>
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

#ifdef SAMPLE_VIDEO_FILES
#include "media/media_source.h"
#endif

using pictures::DigitsWidth;
using pictures::DrawDigits;
using pictures::kInk;
using pictures::kPaper;
using pictures::Paste;
using pictures::RgbImage;
using pictures::WritePng;

namespace {

// Space between pictures and around the sheet's edges, in pixels.
constexpr int kGap = 8;
// Width of the left column that holds the frame numbers.
constexpr int kMargin = 44;
// Digit blocks of 3 pixels make a digit 9 pixels wide and 15 tall.
constexpr int kDigitScale = 3;

// A linear search, so the same frame listed twice is still one picture.
bool Wanted(const std::vector<int>& wanted, int n) {
  return std::find(wanted.begin(), wanted.end(), n) != wanted.end();
}

// The wanted frames of a YUV4MPEG2 file, as pictures.
std::map<int, RgbImage> ReadY4mFrames(const std::string& path, const std::vector<int>& wanted) {
  stream::InputFile input(path);
  const stream::StreamInput opened = stream::OpenY4m(input);
  std::map<int, RgbImage> pictures;
  stream::StoredFrame frame;
  // Every frame is read up to the end of the file, but only the wanted ones are converted and
  // halved.
  for (int n = 0; opened.reader->ReadNext(frame); ++n) {
    if (Wanted(wanted, n)) pictures[n] = HalfSize(YuvToPicture(frame.bytes, opened.format));
  }
  return pictures;
}

#ifdef SAMPLE_VIDEO_FILES
// The wanted frames of an 8-bit 4:2:0 video file, as pictures.
std::map<int, RgbImage> ReadVideoFrames(const std::string& path, const std::vector<int>& wanted) {
  media::MediaSource source(path);
  const media::VideoInfo& video = source.video();
  // Only this one decoded format is accepted; any other throws, naming the file.
  if (!(video.filter_format == media::FilterFormat::Yuv420)) {
    throw std::runtime_error(path + " is not 8-bit 4:2:0 video");
  }
  // One buffer laid out as a Y4M 4:2:0 frame of the same size: luma, then the two chroma planes.
  // YuvToPicture reads it just as it reads a frame from a file. Each plane's stride is its own
  // width.
  const stream::StreamFormat format{stream::StreamKind::Y4m, {video.width, video.height}, {}};
  std::vector<uint8_t> bytes(format.FrameBytes());
  const std::vector<media::Plane> planes = {
      {bytes.data(), format.size.width},
      {bytes.data() + format.LumaBytes(), format.ChromaWidth()},
      {bytes.data() + format.LumaBytes() + format.ChromaBytes(), format.ChromaWidth()}};
  std::map<int, RgbImage> pictures;
  media::FrameInfo info;
  for (int n = 0; source.NextFrame(info); ++n) {
    // Unwanted frames are only stepped over, never copied out.
    if (!Wanted(wanted, n)) continue;
    source.CopyFrame(planes);
    pictures[n] = HalfSize(YuvToPicture(bytes, format));
  }
  return pictures;
}
#endif

std::map<int, RgbImage> ReadFrames(const std::string& path, const std::vector<int>& wanted) {
  // The extension test is case-sensitive. With video support built in, any path not ending in
  // ".y4m" goes to the video reader; without it, every file is read as YUV4MPEG2.
  const bool y4m = path.size() >= 4 && path.compare(path.size() - 4, 4, ".y4m") == 0;
#ifdef SAMPLE_VIDEO_FILES
  std::map<int, RgbImage> pictures =
      y4m ? ReadY4mFrames(path, wanted) : ReadVideoFrames(path, wanted);
#else
  std::map<int, RgbImage> pictures = ReadY4mFrames(path, wanted);
  (void)y4m;
#endif
  // A frame number past the end of either file fails the whole run before anything is written.
  for (int w : wanted) {
    if (!pictures.count(w)) throw std::runtime_error(path + " has no frame " + std::to_string(w));
  }
  return pictures;
}

RgbImage Sheet(const std::map<int, RgbImage>& before, const std::map<int, RgbImage>& after,
               const std::vector<int>& frames) {
  // Every row is laid out with the size of the first requested BEFORE picture. For 320 x 180
  // pictures and two frames the sheet is 44 + 640 + 16 = 700 wide and 8 + 188 * 2 = 384 high.
  const RgbImage& first = before.at(frames.front());
  const int row_height = first.height + kGap;
  RgbImage sheet(kMargin + 2 * first.width + 2 * kGap,
                 kGap + row_height * static_cast<int>(frames.size()), kPaper);
  for (size_t i = 0; i < frames.size(); ++i) {
    const int top = kGap + row_height * static_cast<int>(i);
    const std::string label = std::to_string(frames[i]);
    // The number is right-aligned kGap short of the pictures and centred on the row: its 15-pixel
    // height puts its top 7 pixels above the picture's middle.
    DrawDigits(sheet, kMargin - kGap - DigitsWidth(label, kDigitScale),
               top + first.height / 2 - 5 * kDigitScale / 2, label, kDigitScale, kInk);
    Paste(sheet, before.at(frames[i]), kMargin, top);
    Paste(sheet, after.at(frames[i]), kMargin + first.width + kGap, top);
  }
  return sheet;
}

}  // namespace

// Exit code 2 is a usage error and 1 any failure; std::stoi's errors on a bad frame number are
// caught as std::exception.
int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: before_after_png BEFORE AFTER OUTPUT.png FRAME...\n");
    return 2;
  }
  try {
    std::vector<int> frames;
    for (int i = 4; i < argc; ++i)
      frames.push_back(std::stoi(argv[i]));
    // Both files are read in full before the PNG is encoded, so a failure in either one leaves no
    // output file behind.
    WritePng(argv[3], Sheet(ReadFrames(argv[1], frames), ReadFrames(argv[2], frames), frames));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "before_after_png: %s\n", error.what());
    return 1;
  }
  return 0;
}
