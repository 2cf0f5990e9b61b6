// A small VapourSynth core of our own, for the tests and benchmarks of the
// VapourSynth plug-in. It serves both API-4 tables (getVapourSynthAPI, and
// the plug-in table during a library's entry point) over frames it makes
// itself, and runs the filter protocol as a real API-4.0 core does: the
// arInitial call and its requests, repeated arAllFramesReady stages, arError
// after a failed request, the filter modes' exclusions, the fatal misuses,
// and every frame a request received held until that request ends.
//
// What it leaves out, on purpose: node caches and the merging of equal
// requests. Every request of a frame reaches the filter's getFrame, which is
// what a real core's output node does and the hardest case for a filter
// that keeps state between requests. Audio is not served. What it keeps, as
// a real core does: the buffers of released planes, for the next frames.
//
// Beyond the API, the functions below let a test choose the order in which
// the worker threads take pending calls and count what is held.
#ifndef LEVELWISE_VS_CORE_TEST_CORE_H
#define LEVELWISE_VS_CORE_TEST_CORE_H

#include <cstdint>

#include "VapourSynth4.h"

namespace vs_core {

// Which pending getFrame call a free worker takes next, among those whose
// filter mode allows it to run now.
enum class TaskOrder {
  Oldest,    // first come, first served
  Newest,    // last come, first served: requests run deepest first
  Shuffled,  // any of them, drawn from a generator seeded by the test
};
void SetTaskOrder(VSCore* core, TaskOrder order, uint32_t seed = 0);

struct FramesHeld {
  int64_t now = 0;
  int64_t peak = 0;
};

// Frames of one format and size alive now, and the most alive at once since
// the core was made or the peaks were last reset.
FramesHeld CountFrames(VSCore* core, uint32_t format_id, int width, int height);
// Frame requests (frame contexts) alive now and at most.
FramesHeld CountRequests(VSCore* core);
void ResetPeaks(VSCore* core);

}  // namespace vs_core

#endif
