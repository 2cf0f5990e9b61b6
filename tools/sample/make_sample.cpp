// make_sample [--fade-in | --lit-fade-in] OUTPUT: writes the sample clip, or
// one of the fade-in clips, as YUV4MPEG2 4:2:0 (C420jpeg, full range), for
// tonewright to correct. Nothing is downloaded: every frame is drawn here.
#include <cstdio>
#include <string>
#include <vector>

#include "sample_scenes.h"
#include "stream/stream_format.h"
#include "ycbcr.h"

using pictures::RgbImage;

namespace {

// One 4:2:0 frame in stream layout: full-size luma, chroma averaged over 2x2
// blocks.
std::vector<uint8_t> ToYuv420(const RgbImage& image, const stream::StreamFormat& format) {
  const int cw = format.ChromaWidth();
  const int ch = format.ChromaHeight();
  std::vector<uint8_t> bytes(format.FrameBytes());
  uint8_t* cb = bytes.data() + format.LumaBytes();
  uint8_t* cr = cb + format.ChromaBytes();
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
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string clip = argc == 3 ? argv[1] : "";
  const bool fade_in = clip == "--fade-in";
  const bool lit_fade_in = clip == "--lit-fade-in";
  if (argc != 2 && !fade_in && !lit_fade_in) {
    std::fprintf(stderr, "usage: make_sample [--fade-in | --lit-fade-in] OUTPUT.y4m\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  FILE* file = std::fopen(path, "wb");
  if (!file) {
    std::perror(path);
    return 1;
  }
  std::fprintf(file, "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C420jpeg\n", kSampleWidth, kSampleHeight,
               kSampleRate);
  const stream::StreamFormat format{
      stream::StreamKind::Y4m, {kSampleWidth, kSampleHeight}, {kSampleRate, 1}};
  const int frames = fade_in ? kFadeInFrames : lit_fade_in ? kLitFadeInFrames : kSampleFrames;
  for (int n = 0; n < frames; ++n) {
    const RgbImage image = fade_in       ? FadeInFrame(n)
                           : lit_fade_in ? LitFadeInFrame(n)
                                         : SampleFrame(n);
    const std::vector<uint8_t> frame = ToYuv420(image, format);
    std::fputs("FRAME\n", file);
    std::fwrite(frame.data(), 1, frame.size(), file);
  }
  if (std::fclose(file) != 0) {
    std::perror(path);
    return 1;
  }
  return 0;
}
