// Small generated streams for the tool's tests: YUV4MPEG2 4:2:0 (full range,
// and said so, unless a test gives tags of its own) and raw BGRA
// frames in stream layout, dim and low in contrast so the filter changes
// them, with a level jump part way through so a scene cut happens.
#ifndef LEVELWISE_TESTS_TONEWRIGHT_TEST_STREAMS_H
#define LEVELWISE_TESTS_TONEWRIGHT_TEST_STREAMS_H

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct Y4mClip {
  int width = 0;
  int height = 0;
  std::string tags;                       // everything after "YUV4MPEG2 W.. H.."
  std::vector<std::string> frame_params;  // per frame, the text after "FRAME"
  std::vector<Bytes> frames;              // Y, then ceil(W/2) x ceil(H/2) U and V

  int ChromaWidth() const { return (width + 1) / 2; }
  int ChromaHeight() const { return (height + 1) / 2; }
  std::string HeaderLine() const;
  std::string Stream() const;
};

struct BgraClip {
  int width = 0;
  int height = 0;
  std::vector<Bytes> frames;  // top row first, B G R A

  std::string Stream() const;
};

Y4mClip MakeY4mClip(int width, int height, int count, uint32_t seed,
                    const std::string& tags = "F25:1 C420jpeg XCOLORRANGE=FULL");
BgraClip MakeBgraClip(int width, int height, int count, uint32_t seed);

#endif
