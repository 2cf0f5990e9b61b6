// Clips of 9 to 16 bits: every frame is decided as the clip's 8-bit
// truncation is (the same properties), written at full precision by the
// rule below, and the same whatever order and threads request it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "vapoursynth/support/story_clips.h"

namespace {

using namespace vs_test;
using vs_core::TaskOrder;

constexpr int kFrames = 24;

struct DeepFormat {
  const char* name;
  uint32_t format_id;
  int bits;
  FormatCase eight_bit;  // the same layout at 8 bits, and the size
  friend void PrintTo(const DeepFormat& c, std::ostream* os) { *os << c.name; }
};

const DeepFormat kDeepFormats[] = {
    {"YUV420P10", pfYUV420P10, 10, {"YUV420P8", pfYUV420P8, 38, 10}},
    {"YUV422P12", pfYUV422P12, 12, {"YUV422P8", pfYUV422P8, 30, 11}},
    {"YUV444P16", pfYUV444P16, 16, {"YUV444P8", pfYUV444P8, 21, 7}},
    {"Gray16", pfGray16, 16, {"Gray8", pfGray8, 33, 6}},
    {"RGB30", pfRGB30, 10, {"RGB24", pfRGB24, 37, 9}},
};

bool IsGray(uint32_t format_id) {
  return format_id >> 28 == cfGray;
}

// The story's 8-bit frames, with only the planes the format has.
std::vector<Planes> EightBitFrames(const DeepFormat& format) {
  std::vector<Planes> frames = StoryFrames(format.eight_bit, kFrames);
  if (IsGray(format.format_id)) {
    for (Planes& planes : frames)
      planes[1].clear(), planes[2].clear();
  }
  return frames;
}

// Each 8-bit level L as a code of L * s to L * s + s - 1, the low bits
// noise, two bytes a sample.
std::vector<Planes> DeepFrames(const DeepFormat& format, const std::vector<Planes>& eight_bit) {
  std::mt19937 noise(format.bits);
  const int shift = format.bits - 8;
  std::vector<Planes> frames;
  for (const Planes& planes : eight_bit) {
    Planes deep;
    for (int p = 0; p < 3; ++p) {
      for (const uint8_t level : planes[p]) {
        const auto code = static_cast<uint16_t>((level << shift) | (noise() & ((1 << shift) - 1)));
        deep[p].push_back(static_cast<uint8_t>(code & 0xFF));
        deep[p].push_back(static_cast<uint8_t>(code >> 8));
      }
    }
    frames.push_back(deep);
  }
  return frames;
}

uint16_t SampleAt(const std::vector<uint8_t>& bytes, size_t i) {
  return static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

int64_t Limited(int64_t value, int64_t low, int64_t high) {
  return value < low ? low : value > high ? high : value;
}

// The rule, restated: with s = 2^(bits - 8), a level sample v becomes
// trunc((v - black * s) * gain + min * s + 0.5) within [min * s,
// max * s + s - 1]; a chroma sample c, trunc((c - 128 * s) * gain + 128 * s);
// both within the depth's codes.
uint16_t Expected(uint16_t v, bool chroma, int bits, const LevelwiseProperties& p, int min,
                  int max) {
  const int64_t s = int64_t{1} << (bits - 8);
  const int64_t top = (int64_t{1} << bits) - 1;
  if (chroma) {
    double t = static_cast<double>(v - 128 * s) * p.gain;
    t = t + static_cast<double>(128 * s);
    return static_cast<uint16_t>(Limited(static_cast<int64_t>(std::trunc(t)), 0, top));
  }
  double t = static_cast<double>(v - p.black_point_used * s) * p.gain;
  t = t + static_cast<double>(min * s);
  t = t + 0.5;
  const int64_t i = Limited(static_cast<int64_t>(std::trunc(t)), min * s, max * s + s - 1);
  return static_cast<uint16_t>(Limited(i, 0, top));
}

std::vector<OutputFrame> RunInOrder(const DeepFormat& format, uint32_t format_id,
                                    const std::vector<Planes>& frames,
                                    const ReferenceSettings& settings) {
  VsSession session;
  MemorySource source(session,
                      ClipOf(format_id, format.eight_bit.width, format.eight_bit.height, frames));
  const VsSession::Call call = session.Levelwise(source.node(), ArgumentsOf(settings));
  EXPECT_TRUE(call.clip) << call.error;
  if (!call.clip) return {};
  return session.Frames(call.clip.get(), Ascending(kFrames));
}

class DeepClips : public testing::TestWithParam<DeepFormat> {};

TEST_P(DeepClips, AreDecidedAsTheirEightBitTruncationAndWrittenByTheRule) {
  const DeepFormat& format = GetParam();
  ReferenceSettings settings;
  settings.min = 16;
  settings.max = 235;
  const std::vector<Planes> eight_bit = EightBitFrames(format);
  const std::vector<Planes> deep = DeepFrames(format, eight_bit);
  const std::vector<OutputFrame> truncated =
      RunInOrder(format, format.eight_bit.format_id, eight_bit, settings);
  const std::vector<OutputFrame> outputs = RunInOrder(format, format.format_id, deep, settings);
  ASSERT_EQ(outputs.size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(truncated.size(), outputs.size());
  int corrected = 0;
  for (int n = 0; n < kFrames; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    const LevelwiseProperties& properties = outputs[n].properties;
    EXPECT_EQ(properties, truncated[n].properties);
    corrected += properties.corrected != 0;
    for (int p = 0; p < 3; ++p) {
      const bool chroma = p > 0 && !IsRgb(format.format_id);
      for (size_t i = 0; i < deep[n][p].size() / 2; ++i) {
        const uint16_t v = SampleAt(deep[n][p], i);
        const uint16_t expected =
            properties.corrected
                ? Expected(v, chroma, format.bits, properties, settings.min, settings.max)
                : v;
        ASSERT_EQ(SampleAt(outputs[n].planes[p], i), expected) << "plane " << p << ", sample " << i;
      }
    }
  }
  EXPECT_GT(corrected, kFrames / 2);
}

// Shuffled, repeated and threaded requests give the frames of a run in
// order.
TEST_P(DeepClips, AreTheSameInEveryRequestOrder) {
  const DeepFormat& format = GetParam();
  const std::vector<Planes> deep = DeepFrames(format, EightBitFrames(format));
  const std::vector<OutputFrame> in_order =
      RunInOrder(format, format.format_id, deep, ReferenceSettings{});
  ASSERT_EQ(in_order.size(), static_cast<size_t>(kFrames));
  VsSession session(3);
  vs_core::SetTaskOrder(session.core(), TaskOrder::Shuffled, 5);
  MemorySource source(
      session, ClipOf(format.format_id, format.eight_bit.width, format.eight_bit.height, deep));
  const VsSession::Call call = session.Levelwise(source.node());
  ASSERT_TRUE(call.clip) << call.error;
  std::vector<int> order = Shuffled(kFrames, 3);
  order.insert(order.end(), {5, 5, 23, 0});
  const std::vector<OutputFrame> outputs = session.Frames(call.clip.get(), order, 8);
  for (size_t i = 0; i < order.size(); ++i)
    ASSERT_EQ(outputs[i], in_order[order[i]]) << "request " << i << " (frame " << order[i] << ")";
}

INSTANTIATE_TEST_SUITE_P(Formats, DeepClips, testing::ValuesIn(kDeepFormats),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
