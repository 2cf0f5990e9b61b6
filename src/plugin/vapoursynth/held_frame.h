// One frame reference, given back to the core unless handed on: every path
// out of a callback, an error or an exception included, releases what it
// took.
#ifndef LEVELWISE_PLUGIN_VAPOURSYNTH_HELD_FRAME_H
#define LEVELWISE_PLUGIN_VAPOURSYNTH_HELD_FRAME_H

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

}  // namespace plugin::vs

#endif
