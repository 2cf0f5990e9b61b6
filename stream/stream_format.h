// What a stream holds and where a frame's bytes lie in it. A YUV4MPEG2 frame
// is its Y plane, then U and V at the chroma subsampling's size: a 4:2:0
// frame stores ceil(W/2) x ceil(H/2) samples per chroma plane (one column and
// row more than a host frame's W/2 x H/2 when a size is odd), 4:2:2
// ceil(W/2) x H, 4:4:4 W x H, and a monochrome frame none. Samples of 9 to
// 16 bits take two bytes each, least significant first.
#ifndef LEVELWISE_STREAM_STREAM_FORMAT_H
#define LEVELWISE_STREAM_STREAM_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stream {

// Y4m: planar YUV or grey, as YUV4MPEG2 holds it (and a video file's YUV
// and grey); Bgra: raw BGRA frames (and a video file's 8-bit RGB); Rgb: a
// video file's RGB of 9 to 16 bits, planes R, G and B one after another,
// which no stream of this library holds.
enum class StreamKind { Y4m, Bgra, Rgb };

// The chroma planes of a YUV4MPEG2 stream, by their subsampling.
enum class Chroma { C420, C422, C444, Mono };

inline constexpr int kLowestBits = 8;
inline constexpr int kHighestBits = 16;

// The largest width or height a stream may have: large enough for any real
// frame, small enough that a frame's byte count fits comfortably in memory
// arithmetic.
inline constexpr int kLargestDimension = 1 << 15;

struct FrameSize {
  int width = 0;
  int height = 0;
};

struct Rate {
  unsigned numerator = 25;
  unsigned denominator = 1;
};

struct StreamFormat {
  StreamKind kind = StreamKind::Y4m;
  FrameSize size;
  Rate rate;
  Chroma chroma = Chroma::C420;  // Y4m only
  int bits = 8;                  // per sample, Y4m and Rgb

  int BytesPerSample() const { return bits > 8 ? 2 : 1; }
  int ChromaWidth() const {
    if (chroma == Chroma::Mono) return 0;
    return chroma == Chroma::C444 ? size.width : (size.width + 1) / 2;
  }
  int ChromaHeight() const {
    if (chroma == Chroma::Mono) return 0;
    return chroma == Chroma::C420 ? (size.height + 1) / 2 : size.height;
  }
  size_t LumaBytes() const {
    return static_cast<size_t>(size.width) * size.height * BytesPerSample();
  }
  size_t ChromaBytes() const {
    return static_cast<size_t>(ChromaWidth()) * ChromaHeight() * BytesPerSample();
  }
  size_t FrameBytes() const {
    if (kind == StreamKind::Bgra) return static_cast<size_t>(size.width) * size.height * 4;
    if (kind == StreamKind::Rgb) return 3 * LumaBytes();
    return LumaBytes() + 2 * ChromaBytes();
  }
};

// One frame as stored in the stream: its bytes in stream layout and, for
// YUV4MPEG2, the parameters of its FRAME header (text after "FRAME"), which
// an output repeats.
struct StoredFrame {
  std::string parameters;
  std::vector<uint8_t> bytes;
};

}  // namespace stream

#endif
