// The filter through the embedded host, as a script would drive it: any
// frame size (0, 1, odd, large), padded or bottom-up source pitches, any
// colour format, every argument with any value (NaN, infinities, huge and
// denormal floats, INT_MIN/INT_MAX, any bytes for p), and any order of
// requests (repeats, backwards, outside the clip). Checked: the filter is
// refused exactly for the formats it does not take, never writes beyond a
// row, releases every frame and clip, and for ordinary settings writes
// exactly what the tests' independent reference filter writes. Both
// libraries are driven, the C++ one and the C-interface one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "embedded_host/live_objects.h"
#include "end_to_end/reference_filter.h"
#include "fuzz_input.h"
#include "support/loaded_plugin.h"
#include "support/test_clips.h"

namespace {

using embedded_host::FramePlanes;
using embedded_host::NamedArgument;
using fuzz::FuzzInput;

struct Libraries {
  LoadedPlugin cpp{LEVELWISE_PLUGIN_PATH};
  LoadedPlugin c{LEVELWISE_C_PLUGIN_PATH};
};

Libraries& Loaded() {
  static Libraries libraries;
  return libraries;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "filter_fuzzer: %s\n", what.c_str());
  std::abort();
}

constexpr int kRGB32 = static_cast<int>(VideoInfo::CS_BGR32);
constexpr int kYV12 = static_cast<int>(VideoInfo::CS_YV12);
constexpr int kI420 = static_cast<int>(VideoInfo::CS_I420);
constexpr int kFormats[] = {kRGB32,
                            kYV12,
                            kI420,
                            static_cast<int>(VideoInfo::CS_BGR24),
                            static_cast<int>(VideoInfo::CS_YUY2),
                            static_cast<int>(VideoInfo::CS_Y8)};

bool Accepted(int pixel_type) {
  return pixel_type == kRGB32 || pixel_type == kYV12 || pixel_type == kI420;
}

// Mostly small frames, now and then a large one; never so many pixels that
// one case takes long.
int Dimension(FuzzInput& in) {
  switch (in.In(0, 3)) {
    case 0:
      return static_cast<int>(in.In(0, 3));
    case 1:
      return static_cast<int>(in.In(0, 70));
    case 2:
      return static_cast<int>(in.In(0, 300));
  }
  return static_cast<int>(in.In(0, 2000));
}

int32_t AnyInt(FuzzInput& in) {
  constexpr int32_t kSpecial[] = {0,
                                  1,
                                  -1,
                                  16,
                                  235,
                                  255,
                                  256,
                                  100,
                                  200,
                                  std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max()};
  if (in.Bool()) return kSpecial[in.In(0, std::size(kSpecial) - 1)];
  return static_cast<int32_t>(in.U32());
}

double AnyFloat(FuzzInput& in) {
  constexpr double kSpecial[] = {0.0,
                                 0.5,
                                 1.0,
                                 2.0,
                                 -3.0,
                                 1e300,
                                 -1e300,
                                 5e-324,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
  if (in.Bool()) return kSpecial[in.In(0, std::size(kSpecial) - 1)];
  return in.RawDouble();
}

// The arguments a script could give, each present or not, and the same
// settings for the reference when all of them are ordinary.
struct Arguments {
  std::vector<NamedArgument> named;
  bool has_p = false;
  std::string p;
  ReferenceSettings reference;
  bool ordinary = true;
};

void AddInt(FuzzInput& in, const char* name, int low, int high, int& reference, Arguments& a) {
  if (!in.Bool()) return;
  const int32_t value = AnyInt(in);
  a.named.push_back({name, AVSValue(value)});
  reference = value;
  if (value < low || value > high) a.ordinary = false;
}

void AddFloat(FuzzInput& in, const char* name, double& reference, Arguments& a) {
  if (!in.Bool()) return;
  if (in.Bool()) {
    const int32_t value = AnyInt(in);
    a.named.push_back({name, AVSValue(value)});
    reference = value;
    if (value < -1000 || value > 1000) a.ordinary = false;
    return;
  }
  const double value = AnyFloat(in);
  a.named.push_back({name, AVSValue(value)});
  // An interface-10 host holds floats in single precision.
  reference =
      std::isfinite(value) && std::fabs(value) < 1000 ? double{static_cast<float>(value)} : 0.0;
  if (!(std::fabs(value) < 1000)) a.ordinary = false;
}

Arguments ReadArguments(FuzzInput& in) {
  Arguments a;
  if (in.Bool()) {
    // Any bytes up to the first NUL, where a C string ends; "" included.
    a.p = in.Bytes(12);
    a.p = a.p.substr(0, a.p.find('\0'));
    a.reference.p = a.p;
    a.has_p = true;
  }
  AddInt(in, "min", 0, 255, a.reference.min, a);
  AddInt(in, "max", 0, 255, a.reference.max, a);
  AddInt(in, "dynamicity", 0, 100, a.reference.dynamicity, a);
  AddInt(in, "scene", -1000, 1000, a.reference.scene, a);
  AddInt(in, "start", 0, 256, a.reference.start, a);
  AddInt(in, "end", 0, 256, a.reference.end, a);
  AddFloat(in, "start_angle", a.reference.start_angle, a);
  AddFloat(in, "end_angle", a.reference.end_angle, a);
  if (a.reference.min > a.reference.max) a.ordinary = false;
  return a;
}

void CheckOneCase(FuzzInput& in) {
  LoadedPlugin& plugin = in.Bool() ? Loaded().c : Loaded().cpp;
  const int pixel_type = kFormats[in.In(0, std::size(kFormats) - 1)];
  const int width = Dimension(in);
  const int height = Dimension(in);
  // One side may be large, not both: a case must stay quick.
  const VideoInfo vi = MakeVideoInfo(pixel_type, width, width > 300 ? std::min(height, 8) : height);
  embedded_host::FrameLayout layout;
  layout.extra_pitch = static_cast<int>(in.In(0, 3) * in.In(0, 70));
  layout.bottom_up = in.Bool();
  std::vector<FramePlanes> frames;
  const int frame_count = static_cast<int>(in.In(1, 4));
  for (int i = 0; i < frame_count; ++i)
    frames.push_back(RandomFrame(vi, in.U32()));
  Arguments arguments = ReadArguments(in);
  if (arguments.has_p) arguments.named.push_back({"p", AVSValue(arguments.p.c_str())});

  const PClip source = MakeSource(vi, frames, layout).clip;
  PClip filter;
  try {
    filter = plugin.Levelwise(source, arguments.named);
  } catch (const AvisynthError& error) {
    if (Accepted(pixel_type)) Fail(std::string("an accepted format was refused: ") + error.msg);
    if (std::string(error.msg) != "Levelwise: input colorspace must be RGB32 or YV12.") {
      Fail(std::string("unexpected creation error: ") + error.msg);
    }
    return;
  }
  if (!Accepted(pixel_type)) Fail("a format other than RGB32 and YV12 was accepted");

  const bool compare = arguments.ordinary && vi.width > 0 && vi.height > 0;
  std::optional<ReferenceFilter> reference;
  if (compare) {
    reference.emplace(arguments.reference, pixel_type == kRGB32, vi.width, vi.height);
  }
  const int requests = static_cast<int>(in.In(1, 10));
  for (int r = 0; r < requests; ++r) {
    const int n = static_cast<int>(in.In(-2, frame_count + 1));
    const PVideoFrame frame = filter->GetFrame(n, &plugin.env);
    if (!PaddingHolds(frame, vi, plugin.env.canary())) Fail("bytes beyond a row were written");
    if (!reference) continue;
    const FramePlanes& served = frames[n < 0 ? 0 : n >= frame_count ? frame_count - 1 : n];
    if (ReadPlanes(frame, vi) != reference->Process(served)) {
      Fail("output differs from the reference at request " + std::to_string(r));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Loaded();
  const long frames_before = embedded_host::LiveFrames();
  const long clips_before = embedded_host::LiveClips();
  FuzzInput in(data, size);
  CheckOneCase(in);
  if (embedded_host::LiveFrames() != frames_before) Fail("frames were not released");
  if (embedded_host::LiveClips() != clips_before) Fail("clips were not released");
  return 0;
}
