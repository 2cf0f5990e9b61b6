// YUV4MPEG2 streams the plug-in does not take, which the tool corrects
// itself: 4:2:2, 4:4:4 and grey at 8 bits, and 9 to 16 bits. Each comes out
// in its own format, decided as the stream's 8-bit truncation is (the same
// report), each sample written by the rule at full precision, the chroma the
// host frame has no room for carried unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tool_run.h"

namespace {

struct DeepCase {
  const char* name;
  const char* colour;  // the C tag's value
  int bits;
  int width;
  int height;
  int chroma_width;  // in the stream; 0 for grey
  int chroma_height;
  int host_chroma_width;  // what the tool maps; the rest is carried
  int host_chroma_height;
};

constexpr DeepCase kCases[] = {
    {"4:2:0 10-bit, odd size", "420p10", 10, 7, 5, 4, 3, 3, 2},
    {"4:2:2 12-bit", "422p12", 12, 8, 4, 4, 4, 4, 4},
    {"4:2:2 8-bit, odd width", "422", 8, 7, 3, 4, 3, 3, 3},
    {"4:4:4 16-bit", "444p16", 16, 6, 3, 6, 3, 6, 3},
    {"4:4:4 8-bit", "444", 8, 5, 2, 5, 2, 5, 2},
    {"grey 10-bit", "mono10", 10, 9, 4, 0, 0, 0, 0},
};

constexpr int kFrames = 6;

// A plane of samples: luma dim and rising after half the clip (a scene cut
// for the report to find), chroma around neutral grey.
std::vector<int> Samples(int count, int bits, bool chroma, int frame, std::mt19937& random) {
  const int scale = 1 << (bits - 8);
  const int low = chroma ? 100 : frame < kFrames / 2 ? 40 : 120;
  std::uniform_int_distribution<int> level(low * scale, (low + 50) * scale + scale - 1);
  std::vector<int> samples(static_cast<size_t>(count));
  for (int& sample : samples)
    sample = level(random);
  return samples;
}

struct Frame {
  std::vector<int> planes[3];
};

std::vector<Frame> MakeFrames(const DeepCase& c) {
  std::mt19937 random(c.bits * 31 + c.width);
  std::vector<Frame> frames;
  for (int n = 0; n < kFrames; ++n) {
    Frame frame;
    frame.planes[0] = Samples(c.width * c.height, c.bits, false, n, random);
    for (int p = 1; p < 3 && c.chroma_width > 0; ++p)
      frame.planes[p] = Samples(c.chroma_width * c.chroma_height, c.bits, true, n, random);
    frames.push_back(frame);
  }
  return frames;
}

// The stream of `frames` at `bits`, each sample shifted right by `shift`.
std::string Stream(const DeepCase& c, const std::vector<Frame>& frames, int bits, int shift) {
  const std::string colour =
      bits == c.bits ? c.colour : std::string(c.colour).substr(0, std::string(c.colour).find('p'));
  const std::string tag = bits == 8 && colour.rfind("mono", 0) == 0 ? "mono" : colour;
  std::string stream = "YUV4MPEG2 W" + std::to_string(c.width) + " H" + std::to_string(c.height) +
                       " F25:1 C" + tag + " XCOLORRANGE=FULL\n";
  for (const Frame& frame : frames) {
    stream += "FRAME\n";
    for (const std::vector<int>& plane : frame.planes) {
      for (const int sample : plane) {
        const int value = sample >> shift;
        stream += static_cast<char>(value & 0xFF);
        if (bits > 8) stream += static_cast<char>(value >> 8);
      }
    }
  }
  return stream;
}

struct Decision {
  bool corrected;
  int64_t black_point_used;
  double gain;
};

// What each frame was written with, by the report.
std::vector<Decision> Decisions(const std::string& csv) {
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  std::vector<Decision> decisions;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    std::string cell[9];
    for (std::string& text : cell)
      std::getline(cells, text, ',');
    decisions.push_back({cell[8] == "1", std::stoll(cell[6]), std::stod(cell[7])});
  }
  return decisions;
}

int64_t Limited(int64_t value, int64_t low, int64_t high) {
  return value < low ? low : value > high ? high : value;
}

// The rule, restated: with s = 2^(bits - 8), a level sample v becomes
// trunc((v - black * s) * gain + min * s + 0.5) within [min * s,
// max * s + s - 1]; a chroma sample c, trunc((c - 128 * s) * gain + 128 * s);
// both within the depth's codes. Here min is 0 and max 255.
int Expected(int v, bool chroma, int bits, const Decision& d) {
  if (!d.corrected) return v;
  const int64_t s = int64_t{1} << (bits - 8);
  const int64_t top = (int64_t{1} << bits) - 1;
  if (chroma) {
    const double t = static_cast<double>(v - 128 * s) * d.gain + static_cast<double>(128 * s);
    return static_cast<int>(Limited(static_cast<int64_t>(std::trunc(t)), 0, top));
  }
  const double t = static_cast<double>(v - d.black_point_used * s) * d.gain + 0.5;
  const int64_t i = Limited(static_cast<int64_t>(std::trunc(t)), 0, 255 * s + s - 1);
  return static_cast<int>(Limited(i, 0, top));
}

// The sample at `offset` (in samples) of the frame whose bytes start at
// `frame_start`.
int SampleAt(const std::string& stream, size_t frame_start, size_t offset, int bits) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(stream[frame_start + at]); };
  return bits > 8 ? byte(2 * offset) | byte(2 * offset + 1) << 8 : byte(offset);
}

TEST(DeepStreams, AreDecidedAsTheirTruncationAndWrittenByTheRule) {
  for (const DeepCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<Frame> frames = MakeFrames(c);
    ScratchFolder folder;
    const std::string input = Stream(c, frames, c.bits, 0);
    const ToolResult deep =
        RunOnFiles(folder, input, {"--report", folder.Path("deep.csv"), "--p", "median"});
    ASSERT_EQ(deep.status, 0) << deep.errors;
    EXPECT_EQ(deep.errors, "");
    EXPECT_EQ(deep.output.substr(0, deep.output.find('\n')), input.substr(0, input.find('\n')));
    ASSERT_EQ(deep.output.size(), input.size());

    ScratchFolder truncated_folder;
    const ToolResult truncated =
        RunOnFiles(truncated_folder, Stream(c, frames, 8, c.bits - 8),
                   {"--report", truncated_folder.Path("eight.csv"), "--p", "median"});
    ASSERT_EQ(truncated.status, 0) << truncated.errors;
    EXPECT_EQ(folder.Read("deep.csv"), truncated_folder.Read("eight.csv"));
    const std::vector<Decision> decisions = Decisions(folder.Read("deep.csv"));
    ASSERT_EQ(decisions.size(), static_cast<size_t>(kFrames));
    EXPECT_TRUE(decisions[0].corrected);

    const size_t sample = c.bits > 8 ? 2 : 1;
    const size_t luma = static_cast<size_t>(c.width) * c.height;
    const size_t chroma = static_cast<size_t>(c.chroma_width) * c.chroma_height;
    size_t at = input.find('\n') + 1;
    for (int n = 0; n < kFrames; ++n) {
      at += 6;  // "FRAME\n"
      const auto check = [&](int p, size_t offset, size_t index, bool mapped) {
        const int in = frames[n].planes[p][index];
        const int expected = mapped ? Expected(in, p > 0, c.bits, decisions[n]) : in;
        ASSERT_EQ(SampleAt(deep.output, at, offset, c.bits), expected)
            << "frame " << n << ", plane " << p << ", sample " << index;
      };
      for (size_t i = 0; i < luma; ++i)
        check(0, i, i, true);
      for (int p = 1; p < 3 && chroma > 0; ++p) {
        for (int y = 0; y < c.chroma_height; ++y) {
          for (int x = 0; x < c.chroma_width; ++x) {
            const size_t index = static_cast<size_t>(y) * c.chroma_width + x;
            const bool held = x < c.host_chroma_width && y < c.host_chroma_height;
            check(p, luma + (p - 1) * chroma + index, index, held);
          }
        }
      }
      at += (luma + 2 * chroma) * sample;
    }
  }
}

}  // namespace
