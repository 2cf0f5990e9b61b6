// A direct, unoptimised restatement of the correction rules, kept apart from
// the plug-in's code so that end-to-end tests compare the library against an
// independent computation. It assumes ordinary settings (levels within
// 0..255, start and end within 0..256), where no wrap-around arises.
#ifndef LEVELWISE_TESTS_REFERENCE_FILTER_H
#define LEVELWISE_TESTS_REFERENCE_FILTER_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "embedded_host/memory_clip.h"

struct ReferenceSettings {
  std::string p = "max";
  int min = 0;
  int max = 255;
  int dynamicity = 5;
  int scene = 20;
  int start = 0;
  int end = 153;
  double start_angle = double{0.14f};
  double end_angle = double{0.02f};
};

// The tables an applied correction writes its output through: one for luma
// or B, G and R, with the black point used, the gain and the limits; one for
// chroma, with the gain alone.
using ReferenceMap = std::array<uint8_t, 256>;
ReferenceMap ReferenceLevelMap(int black_point, double gain, int min, int max);
ReferenceMap ReferenceChromaMap(double gain);

class ReferenceFilter {
 public:
  ReferenceFilter(const ReferenceSettings& settings, bool rgb32, int width, int height);

  // The output for the next request, given the source frame's visible bytes.
  embedded_host::FramePlanes Process(const embedded_host::FramePlanes& source);

 private:
  ReferenceSettings s_;
  int mode_;  // 0 brightest level, 1 mean, 2 median
  bool rgb32_;
  int width_;
  int height_;
  int curve_[256];
  int prev_signature_[96] = {};
  int prev_black_ = 0;
  double prev_gain_ = 1.0;
};

#endif
