// One frame reference, given back to the core unless handed on: every path
// out of a callback, an error or an exception included, releases what it
// took.
#ifndef LEVELWISE_PLUGIN_VAPOURSYNTH_HELD_FRAME_H
#define LEVELWISE_PLUGIN_VAPOURSYNTH_HELD_FRAME_H

#include <stdexcept>
#include <string>
#include <utility>

#include "VapourSynth4.h"

namespace plugin::vs {

template <class Frame>
class Held {
 public:
  Held(Frame* frame, const VSAPI* vsapi) : frame_(frame), vsapi_(vsapi) {}
  ~Held() {
    if (frame_) vsapi_->freeFrame(frame_);
  }
  Held(Held&& other) noexcept
      : frame_(std::exchange(other.frame_, nullptr)), vsapi_(other.vsapi_) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  Frame* get() const { return frame_; }
  Frame* HandOver() { return std::exchange(frame_, nullptr); }

 private:
  Frame* frame_;
  const VSAPI* vsapi_;
};

using HeldFrame = Held<const VSFrame>;
using HeldNewFrame = Held<VSFrame>;

// Frame n of `node`, requested earlier in this request. A core that does
// not hand it over fails the request instead of the filter reading nothing.
inline HeldFrame RequestedFrame(int n, VSNode* node, VSFrameContext* frame_context,
                                const VSAPI* vsapi) {
  HeldFrame frame(vsapi->getFrameFilter(n, node, frame_context), vsapi);
  if (!frame.get()) {
    throw std::runtime_error("the core did not deliver source frame " + std::to_string(n));
  }
  return frame;
}

}  // namespace plugin::vs

#endif
