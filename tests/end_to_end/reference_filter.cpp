/*
 * Computes the expected filter output independently of the plug-in. The constructor builds a
 * 256-entry target curve: min + i below start, a cubic knee clamped to max and then min between
 * start and end, and max from end on. Process histograms the frame and picks a measured level by
 * mode. It derives a gain and black point, blends them with the previous call's values when the
 * colour signature changed little, and maps pixels through level and chroma tables. The blending
 * state carries over between calls, so frames must be fed in request order, with a fresh instance
 * for each order.
 */
#include "end_to_end/reference_filter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

using embedded_host::FramePlanes;

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int ModeOf(const std::string& p) {
  const std::string lower = Lower(p);
  // Matching ignores case, and any keyword other than max and median, such as "avg", selects the
  // mean.
  if (lower == "max") return 0;
  if (lower == "median") return 2;
  return 1;
}

}  // namespace

ReferenceMap ReferenceLevelMap(int black_point, double gain, int min, int max) {
  ReferenceMap map;
  for (int v = 0; v < 256; ++v) {
    // Adding 0.5 before truncation rounds to nearest for non-negative results. For example, black
    // 20 and gain 1.5 at v = 25 give 7.5 + 0.5, which is 8.
    const int i = static_cast<int>(double(v - black_point) * gain + double(min) + 0.5);
    map[v] = static_cast<uint8_t>(i < min ? min : std::min(i, max));
  }
  return map;
}

ReferenceMap ReferenceChromaMap(double gain) {
  ReferenceMap map;
  for (int v = 0; v < 256; ++v) {
    // Unlike the level map, there is no rounding term: truncation, then a clamp to 0..255. For
    // example, gain 1.5 at v = 100 gives -42 + 128 = 86.
    const int c = static_cast<int>(double(v - 128) * gain + 128.0);
    map[v] = static_cast<uint8_t>(std::clamp(c, 0, 255));
  }
  return map;
}

ReferenceFilter::ReferenceFilter(const ReferenceSettings& settings, bool rgb32, int width,
                                 int height)
    : s_(settings), mode_(ModeOf(settings.p)), rgb32_(rgb32), width_(width), height_(height) {
  const double b = s_.start_angle;
  const double c = s_.end_angle;
  for (int i = 0; i < 256; ++i)
    curve_[i] = 0;
  // Below start, entries rise from min by one per level; min 16 gives entry 39 = 55.
  for (int i = 0; i < s_.start && i < 256; ++i)
    curve_[i] = s_.min + i;
  for (int i = s_.start; i < s_.end && i < 256; ++i) {
    // f runs from 0 at start towards 1 at end; the loop runs only when start < end, so the divisor
    // is never zero.
    const double f = double(i - s_.start) / double(s_.end - s_.start);
    // With these coefficients, t(0) = 0 with slope b, and t(1) = b + square + cubic = 1 with slope
    // c.
    const double cubic = b + c - 2.0;
    const double square = (c - b - cubic * 3.0) * 0.5;
    double t = square * f * f + cubic * f * f * f;
    t = t + b * f;
    // y therefore goes from min + start at f = 0 towards (max - min - start) + min + start = max
    // at f = 1.
    double y = t * double(s_.max - s_.min - s_.start);
    y = y + double(s_.min + s_.start);
    int v = static_cast<int>(y);
    // The clamp to max comes first, so when max < min every knee entry ends at min.
    v = std::min(v, s_.max);
    v = std::max(v, s_.min);
    curve_[i] = v;
  }
  // Clamping end at zero makes a negative end fill the whole table with max.
  for (int j = std::max(s_.end, 0); j < 256; ++j)
    curve_[j] = s_.max;
}

FramePlanes ReferenceFilter::Process(const FramePlanes& source) {
  long long level[256] = {};
  long long measure[256] = {};
  int signature[96] = {};
  const long long pixels = static_cast<long long>(width_) * height_;
  if (rgb32_) {
    for (long long p = 0; p < pixels; ++p) {
      const uint8_t* px = &source[0][p * 4];
      for (int ch = 0; ch < 3; ++ch) {
        ++level[px[ch]];
        ++signature[ch * 32 + (px[ch] >> 3)];
      }
      // For RGB32, level counts every B, G and R byte, while measure counts each pixel once at its
      // brightest channel.
      ++measure[std::max({px[0], px[1], px[2]})];
    }
  } else {
    for (uint8_t y : source[0]) {
      ++level[y];
      ++measure[y];
      ++signature[y >> 3];
    }
    for (uint8_t u : source[1])
      ++signature[32 + (u >> 3)];
    for (uint8_t v : source[2])
      ++signature[64 + (v >> 3)];
  }

  // On an empty frame these stay at 256 and -1, so white > black fails and no correction is
  // derived.
  int black = 256;
  int white = -1;
  for (int k = 0; k < 256; ++k) {
    if (level[k]) {
      black = std::min(black, k);
      white = std::max(white, k);
    }
  }
  int measured = white;
  if (mode_ == 1) {
    long long sum = 0;
    for (int k = 0; k < 256; ++k)
      sum += k * measure[k];
    // The mean is truncated, and zero pixels give 0.
    measured = pixels ? static_cast<int>(sum / pixels) : 0;
  } else if (mode_ == 2) {
    long long running = 0;
    measured = 0;
    for (int k = 0; k < 256; ++k) {
      running += measure[k];
      // The median is the first level whose running count reaches pixels / 2 in integer division;
      // 9 pixels need a count of 4.
      if (running >= pixels / 2) {
        measured = k;
        break;
      }
    }
  }

  double gain = 1.0;
  bool apply = false;
  int black_used = black;
  if (white > black) {
    const int target = curve_[measured];
    const double range_gain = double(s_.max - s_.min) / double(white - black);
    // A frame that already spans exactly min to the target is left alone unless scene smoothing
    // applies below.
    if (!(black == s_.min && white == target)) {
      if (mode_ == 0) {
        gain = double(target - s_.min) / double(white - black);
      } else {
        // The cap keeps the measured level from mapping above target; a measured level of 0 leaves
        // the cap at 1.0.
        const double cap = measured >= 1 ? double(target - s_.min) / double(measured) : 1.0;
        gain = range_gain > cap ? cap : range_gain;
      }
      apply = true;
    }
  }

  long long change = 0;
  long long total = 0;
  for (int i = 0; i < 96; ++i) {
    change += std::llabs(static_cast<long long>(signature[i]) - prev_signature_[i]);
    total += signature[i];
  }
  // Change is the percentage of signature counts that moved since the last call; scene 0 never
  // counts as the same scene, and the first call compares with an all-zero signature.
  const bool same_scene = total > 0 && double(s_.scene) > double(change) / double(total) * 100.0;
  if (same_scene) {
    // Dynamicity 100 keeps this frame's own values and 0 freezes the previous ones. 200
    // extrapolates: the gain becomes 2 * gain - prev_gain_.
    const double w = double(s_.dynamicity) / 100.0;
    gain = (1.0 - w) * prev_gain_ + w * gain;
    black_used = static_cast<int>(double(prev_black_) * (1.0 - w) + double(black) * w);
    apply = true;
  }
  // The state is stored even when no correction applies, so a skipped frame resets the next
  // frame's blend to gain 1.0.
  std::copy(signature, signature + 96, prev_signature_);
  prev_black_ = black_used;
  prev_gain_ = gain;

  if (!apply) return source;
  const ReferenceMap level_map = ReferenceLevelMap(black_used, gain, s_.min, s_.max);
  const ReferenceMap chroma_map = ReferenceChromaMap(gain);
  FramePlanes out = source;
  if (rgb32_) {
    for (size_t i = 0; i < out[0].size(); ++i) {
      // Byte 3 of each pixel, the alpha byte, is copied unchanged.
      if (i % 4 != 3) out[0][i] = level_map[out[0][i]];
    }
  } else {
    for (uint8_t& y : out[0])
      y = level_map[y];
    for (uint8_t& u : out[1])
      u = chroma_map[u];
    for (uint8_t& v : out[2])
      v = chroma_map[v];
  }
  return out;
}
