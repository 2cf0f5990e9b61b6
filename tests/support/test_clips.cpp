/*
 * Builds host clips for tests around FramePlanes, each frame's planes as packed rows. RandomFrame
 * makes them and MakeSource serves them from memory; ReadPlanes turns a returned frame back into
 * that form, and PaddingHolds checks the bytes past each row. FailingClip and OverlapCountingClip
 * wrap an inner clip, pass its calls through, and add an error on one frame or a count of
 * overlapping requests. Every plane size comes from GeometryOf.
 */
#include "support/test_clips.h"

#include <random>
#include <thread>

#include "embedded_host/frames.h"

using embedded_host::FramePlanes;
using embedded_host::GeometryOf;
using embedded_host::kPlaneSelectors;
using embedded_host::PlaneGeometry;

VideoInfo MakeVideoInfo(int pixel_type, int width, int height) {
  // Value-initialised, so each field not set below is zero. The audio is 480000 samples at 48000 a
  // second, 10 seconds in stereo.
  VideoInfo vi{};
  vi.width = width;
  vi.height = height;
  vi.fps_numerator = 25;
  vi.fps_denominator = 1;
  vi.pixel_type = pixel_type;
  vi.audio_samples_per_second = 48000;
  vi.sample_type = 2;
  vi.num_audio_samples = 480000;
  vi.nchannels = 2;
  vi.image_type = 0;
  return vi;
}

FramePlanes RandomFrame(const VideoInfo& vi, uint32_t seed) {
  // The same seed always gives the same bytes, since mt19937's sequence is fixed by the standard.
  // Each byte is the top 8 bits of a 32-bit output.
  std::mt19937 random(seed);
  const PlaneGeometry geometry = GeometryOf(vi);
  FramePlanes planes;
  for (int i = 0; i < geometry.plane_count; ++i) {
    // row_size times height, with no pitch padding, the layout ReadPlanes gives back.
    planes[i].resize(static_cast<size_t>(geometry.row_size[i]) * geometry.height[i]);
    for (uint8_t& byte : planes[i])
      byte = static_cast<uint8_t>(random() >> 24);
  }
  return planes;
}

SourceClip MakeSource(const VideoInfo& vi, std::vector<FramePlanes> frames,
                      embedded_host::FrameLayout layout) {
  auto* memory = new embedded_host::MemoryClip(vi, std::move(frames), layout);
  return {PClip(memory), memory};
}

namespace {

class FailingClip final : public IClip {
 public:
  FailingClip(const PClip& inner, int failing_frame, const std::string& message)
      : inner_(inner), failing_frame_(failing_frame), message_(message) {}
  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override {
    // The message goes through "%s", so a '%' in it is printed, not read as a format. Every other
    // frame comes from the inner clip.
    if (n == failing_frame_) env->ThrowError("%s", message_.c_str());
    return inner_->GetFrame(n, env);
  }
  bool __stdcall GetParity(int n) override { return inner_->GetParity(n); }
  void __stdcall GetAudio(void* buf, int64_t start, int64_t count,
                          IScriptEnvironment* env) override {
    inner_->GetAudio(buf, start, count, env);
  }
  // Returns 0 for each hint without passing it to the inner clip.
  int __stdcall SetCacheHints(int, int) override { return 0; }
  const VideoInfo& __stdcall GetVideoInfo() override { return inner_->GetVideoInfo(); }

 private:
  PClip inner_;
  int failing_frame_;
  std::string message_;
};

}  // namespace

PClip MakeFailingSource(const PClip& inner, int failing_frame, const std::string& message) {
  return PClip(new FailingClip(inner, failing_frame, message));
}

PVideoFrame OverlapCountingClip::GetFrame(int n, IScriptEnvironment* env) {
  // Counted out however the request ends, an error of the inner clip too.
  struct InProgress {
    std::atomic<int>& count;
    ~InProgress() { --count; }
  };
  // The increment comes before the guard is built, so the guard's decrement always matches it,
  // even when the inner GetFrame throws.
  const int now = ++in_progress_;
  const InProgress request{in_progress_};
  int most = most_.load();
  // Raises most_ to now unless another thread has stored more. On failure compare_exchange_weak
  // reloads most, and the loop ends once now is no longer above it. For example, with most at 2
  // and now at 3 it stores 3.
  while (now > most && !most_.compare_exchange_weak(most, now)) {
  }
  // The sleep keeps each request open, so requests made at the same time overlap and are counted
  // together.
  std::this_thread::sleep_for(hold_);
  return inner_->GetFrame(n, env);
}

FramePlanes ReadPlanes(const PVideoFrame& frame, const VideoInfo& vi) {
  const PlaneGeometry geometry = GeometryOf(vi);
  FramePlanes planes;
  for (int i = 0; i < geometry.plane_count; ++i) {
    const BYTE* rows = frame->GetReadPtr(kPlaneSelectors[i]);
    const int pitch = frame->GetPitch(kPlaneSelectors[i]);
    for (int y = 0; y < geometry.height[i]; ++y) {
      // Only row_size bytes of each row are copied, leaving out the padding up to pitch, so the
      // result compares directly with RandomFrame's packed planes.
      const BYTE* row = rows + static_cast<ptrdiff_t>(y) * pitch;
      planes[i].insert(planes[i].end(), row, row + geometry.row_size[i]);
    }
  }
  return planes;
}

bool PaddingHolds(const PVideoFrame& frame, const VideoInfo& vi, uint8_t fill) {
  const PlaneGeometry geometry = GeometryOf(vi);
  for (int i = 0; i < geometry.plane_count; ++i) {
    const BYTE* rows = frame->GetReadPtr(kPlaneSelectors[i]);
    const int pitch = frame->GetPitch(kPlaneSelectors[i]);
    for (int y = 0; y < geometry.height[i]; ++y) {
      const BYTE* row = rows + static_cast<ptrdiff_t>(y) * pitch;
      // Every byte from row_size up to pitch in every row, the last row included, must equal fill;
      // the first mismatch returns false.
      for (int x = geometry.row_size[i]; x < pitch; ++x) {
        if (row[x] != fill) return false;
      }
    }
  }
  return true;
}
