// make_sample [--fade-in | --lit-fade-in | --dark-gradient | --dark-gradient-8bit] OUTPUT.y4m,
// make_sample --video OUTPUT.mp4: writes the sample clip, one of the fade-in
// clips or the dark gradient as YUV4MPEG2 (full range, and said so), or the
// sample clip as a video file with sound, for tonewright to correct. Nothing
// is downloaded: every frame is drawn here.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "dark_gradient.h"
#include "sample_scenes.h"
#include "stream/stream_format.h"
#include "stream/y4m_header.h"
#include "yuv_picture.h"

#ifdef SAMPLE_VIDEO_FILES
#include "sample_video.h"
#endif

namespace {

constexpr char kUsage[] =
    "usage: make_sample [--fade-in | --lit-fade-in | --dark-gradient | --dark-gradient-8bit] "
    "OUTPUT.y4m\n"
    "       make_sample --video OUTPUT.mp4\n";

// One clip to write: its stream format, how many frames, and the function that draws frame n in
// that format, called once per frame in order.
struct Clip {
  stream::StreamFormat format;
  int frames;
  std::vector<uint8_t> (*frame)(int n, const stream::StreamFormat& format);
};

std::vector<uint8_t> Sample(int n, const stream::StreamFormat& format) {
  return PictureToYuv(SampleFrame(n), format);
}
std::vector<uint8_t> FadeIn(int n, const stream::StreamFormat& format) {
  return PictureToYuv(FadeInFrame(n), format);
}
std::vector<uint8_t> LitFadeIn(int n, const stream::StreamFormat& format) {
  return PictureToYuv(LitFadeInFrame(n), format);
}
// The gradient is still, so the frame number is ignored and all kGradientFrames frames are the
// same bytes.
std::vector<uint8_t> Gradient(int, const stream::StreamFormat& format) {
  return DarkGradientFrame(format);
}

// Every clip is YUV4MPEG2 and 4:2:0 at kSampleRate frames a second; only the size and the sample
// depth differ.
stream::StreamFormat Format(int width, int height, int bits = 8) {
  return {stream::StreamKind::Y4m, {width, height}, {kSampleRate, 1}, stream::Chroma::C420, bits};
}

int WriteY4m(const Clip& clip, const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (!file) {
    std::perror(path);
    return 1;
  }
  const stream::StreamFormat& format = clip.format;
  // The rate is written as numerator:1, matching the denominator of 1 that Format sets. The C tag
  // comes from the chroma layout and depth, and XCOLORRANGE=FULL declares full-range samples.
  std::fprintf(file, "YUV4MPEG2 W%d H%d F%u:1 Ip A1:1 C%s XCOLORRANGE=FULL\n", format.size.width,
               format.size.height, format.rate.numerator,
               stream::ColourTagValue(format.chroma, format.bits).c_str());
  for (int n = 0; n < clip.frames; ++n) {
    const std::vector<uint8_t> frame = clip.frame(n, format);
    // Each frame is a FRAME line with no parameters, followed by the raw planes: luma, then Cb,
    // then Cr.
    std::fputs("FRAME\n", file);
    std::fwrite(frame.data(), 1, frame.size(), file);
  }
  // A failed close can mean buffered frames never reached the file, so it is reported like a
  // failed open.
  if (std::fclose(file) != 0) {
    std::perror(path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // With two arguments, the one argument is the output path and the sample clip is written. With
  // three, the first names the clip. Any other count leaves no clip and ends in the usage message.
  const std::string mode = argc == 3 ? argv[1] : "";
  const char* path = argv[argc - 1];
  if (mode == "--video") {
#ifdef SAMPLE_VIDEO_FILES
    try {
      WriteSampleVideo(path);
      return 0;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "make_sample: %s\n", error.what());
      return 1;
    }
#else
    std::fputs("make_sample: this build writes no video files (no FFmpeg libraries)\n", stderr);
    return 1;
#endif
  }
  const Clip sample{Format(kSampleWidth, kSampleHeight), kSampleFrames, Sample};
  const Clip* clip = argc == 2 ? &sample : nullptr;
  const Clip fade_in{Format(kSampleWidth, kSampleHeight), kFadeInFrames, FadeIn};
  const Clip lit_fade_in{Format(kSampleWidth, kSampleHeight), kLitFadeInFrames, LitFadeIn};
  const Clip gradient{Format(kGradientWidth, kGradientHeight, 10), kGradientFrames, Gradient};
  const Clip gradient_8bit{Format(kGradientWidth, kGradientHeight, 8), kGradientFrames, Gradient};
  // An unknown word in the mode position leaves clip null, which gives the usage message and exit
  // status 2.
  if (mode == "--fade-in") clip = &fade_in;
  if (mode == "--lit-fade-in") clip = &lit_fade_in;
  if (mode == "--dark-gradient") clip = &gradient;
  if (mode == "--dark-gradient-8bit") clip = &gradient_8bit;
  if (!clip) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return WriteY4m(*clip, path);
}
