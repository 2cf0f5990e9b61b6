// make_sample OUTPUT: writes the sample clip as YUV4MPEG2 4:2:0 (C420jpeg,
// full range), for tonewright to correct. Nothing is downloaded: every frame
// is drawn here.
#include <cstdio>
#include <string>
#include <vector>

#include "sample_scenes.h"
#include "ycbcr.h"

namespace {

// One 4:2:0 frame: full-size luma, chroma averaged over 2x2 blocks.
std::vector<uint8_t> ToYuv420(const RgbImage& image) {
  const int cw = (image.width + 1) / 2;
  const int ch = (image.height + 1) / 2;
  std::vector<uint8_t> bytes(static_cast<size_t>(image.width) * image.height);
  std::vector<uint8_t> cb(static_cast<size_t>(cw) * ch);
  std::vector<uint8_t> cr(cb.size());
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x)
      bytes[static_cast<size_t>(y) * image.width + x] = ClampToByte(ToYCbCr(image.At(x, y)).y);
  }
  for (int y = 0; y < ch; ++y) {
    for (int x = 0; x < cw; ++x) {
      YCbCr sum{0, 0, 0};
      int count = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          if (!image.Contains(2 * x + dx, 2 * y + dy)) continue;
          const YCbCr c = ToYCbCr(image.At(2 * x + dx, 2 * y + dy));
          sum = {0, sum.cb + c.cb, sum.cr + c.cr};
          ++count;
        }
      }
      cb[static_cast<size_t>(y) * cw + x] = ClampToByte(sum.cb / count);
      cr[static_cast<size_t>(y) * cw + x] = ClampToByte(sum.cr / count);
    }
  }
  bytes.insert(bytes.end(), cb.begin(), cb.end());
  bytes.insert(bytes.end(), cr.begin(), cr.end());
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample OUTPUT.y4m\n");
    return 2;
  }
  FILE* file = std::fopen(argv[1], "wb");
  if (!file) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(file, "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C420jpeg\n", kSampleWidth, kSampleHeight,
               kSampleRate);
  for (int n = 0; n < kSampleFrames; ++n) {
    const std::vector<uint8_t> frame = ToYuv420(SampleFrame(n));
    std::fputs("FRAME\n", file);
    std::fwrite(frame.data(), 1, frame.size(), file);
  }
  if (std::fclose(file) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
