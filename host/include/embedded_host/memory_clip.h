// A source clip serving frames from memory, for tests and benchmarks. It
// remembers every frame request, and can hand out frames whose pitch is
// padded or negative.
#ifndef LEVELWISE_EMBEDDED_HOST_MEMORY_CLIP_H
#define LEVELWISE_EMBEDDED_HOST_MEMORY_CLIP_H

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "avisynth.h"
#include "embedded_host/frames.h"

namespace embedded_host {

// One frame: each plane's rows packed tightly, row after row.
using FramePlanes = std::array<std::vector<uint8_t>, 3>;

struct AudioRequest {
  void* buffer;
  int64_t start;
  int64_t count;
};

class MemoryClip final : public IClip {
 public:
  MemoryClip(const VideoInfo& vi, std::vector<FramePlanes> frames, FrameLayout layout = {});

  // Frame numbers outside the clip are served its first or last frame.
  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override;
  // Odd frames are bottom field first: a pattern that a pass-through shows.
  bool __stdcall GetParity(int n) override { return n % 2 != 0; }
  // Records the request and fills `count` bytes with (start + i) & 0xFF.
  void __stdcall GetAudio(void* buf, int64_t start, int64_t count,
                          IScriptEnvironment* env) override;
  int __stdcall SetCacheHints(int, int) override { return 0; }
  const VideoInfo& __stdcall GetVideoInfo() override { return vi_; }

  std::vector<int> Requests() const;
  std::vector<AudioRequest> AudioRequests() const;

 private:
  VideoInfo vi_;
  std::vector<FramePlanes> frames_;
  FrameLayout layout_;
  mutable std::mutex mutex_;
  std::vector<int> requests_;
  std::vector<AudioRequest> audio_requests_;
};

}  // namespace embedded_host

#endif
