// Small source clips and frame inspection for tests that go through the host.
#ifndef LEVELWISE_TESTS_TEST_CLIPS_H
#define LEVELWISE_TESTS_TEST_CLIPS_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "avisynth.h"
#include "embedded_host/frames.h"
#include "embedded_host/memory_clip.h"

VideoInfo MakeVideoInfo(int pixel_type, int width, int height);

// A colour format as a test parameter, printed by name.
struct FormatCase {
  const char* name;
  unsigned pixel_type;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

// Every visible byte random (a fixed sequence per seed).
embedded_host::FramePlanes RandomFrame(const VideoInfo& vi, uint32_t seed);

// A clip of `frames` served from memory, and the same clip as the raw
// object, to ask it which frames were requested.
struct SourceClip {
  PClip clip;
  embedded_host::MemoryClip* memory;
};
SourceClip MakeSource(const VideoInfo& vi, std::vector<embedded_host::FramePlanes> frames,
                      embedded_host::FrameLayout layout = {});

// `inner`, except that asking for frame `failing_frame` raises `message`, as a
// source with a damaged frame does.
PClip MakeFailingSource(const PClip& inner, int failing_frame, const std::string& message);

// A source that counts the requests in progress on it, and holds each one
// for `hold` before passing it to `inner`, so that a second request that
// nothing keeps out overlaps the first.
class OverlapCountingClip final : public IClip {
 public:
  OverlapCountingClip(const PClip& inner, std::chrono::milliseconds hold)
      : inner_(inner), hold_(hold) {}
  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override;
  bool __stdcall GetParity(int n) override { return inner_->GetParity(n); }
  void __stdcall GetAudio(void* buf, int64_t start, int64_t count,
                          IScriptEnvironment* env) override {
    inner_->GetAudio(buf, start, count, env);
  }
  int __stdcall SetCacheHints(int, int) override { return 0; }
  const VideoInfo& __stdcall GetVideoInfo() override { return inner_->GetVideoInfo(); }

  // The most requests that were in progress at once.
  int MostAtOnce() const { return most_.load(); }

 private:
  PClip inner_;
  std::chrono::milliseconds hold_;
  std::atomic<int> in_progress_{0};
  std::atomic<int> most_{0};
};

// The visible bytes of a frame, each plane packed row after row.
embedded_host::FramePlanes ReadPlanes(const PVideoFrame& frame, const VideoInfo& vi);

// True when every byte between a row's end and its pitch still holds `fill`.
bool PaddingHolds(const PVideoFrame& frame, const VideoInfo& vi, uint8_t fill);

#endif
