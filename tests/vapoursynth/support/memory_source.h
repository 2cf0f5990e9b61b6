// A source clip for the test core, built with the API as any source filter
// is: frame n is made from planes the test gives, with the properties it
// chooses, and every request of a frame is counted.
#ifndef LEVELWISE_TESTS_VAPOURSYNTH_MEMORY_SOURCE_H
#define LEVELWISE_TESTS_VAPOURSYNTH_MEMORY_SOURCE_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vapoursynth/support/vs_session.h"

namespace vs_test {

struct SourceClip {
  uint32_t format_id = pfYUV420P8;
  int width = 0;
  int height = 0;
  int frame_count = 0;
  // The visible bytes of frame n, each plane packed.
  std::function<Planes(int)> planes;
  // _ColorRange of frame n; -1 for none. The story's pictures use every
  // level, so they are marked full range unless a test says otherwise.
  std::function<int(int)> colour_range = [](int) { return 0; };
  // A request of this frame fails with `failure`.
  int failing_frame = -1;
  std::string failure = "MemorySource: frame damaged";
  // Every frame made once, up front, and served by reference; otherwise
  // each request makes its frame anew (so frames held can be counted).
  bool made_up_front = false;
};

class MemorySource {
 public:
  MemorySource(const VsSession& session, SourceClip clip);

  VSNode* node() const { return node_.get(); }
  // How often frame n was requested, and all frames together.
  int64_t Requests(int n) const;
  int64_t TotalRequests() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
  Node node_;
};

// A clip of `frames` given in memory.
SourceClip ClipOf(uint32_t format_id, int width, int height, std::vector<Planes> frames);

}  // namespace vs_test

#endif
