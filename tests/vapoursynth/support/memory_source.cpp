/*
 * Serves a test clip through the VapourSynth API. The constructor fills the video info from the
 * SourceClip, can make every frame up front, and registers a parallel filter whose instance data
 * is a heap copy of the shared State. Each getFrame call counts its request, then either fails,
 * returns a reference to a premade frame, or makes the frame from the clip's planes. The
 * MemorySource object and the core both hold the State, so request counts can be read while the
 * object lives, and premade frames are freed only when the core frees the filter.
 */
#include "vapoursynth/support/memory_source.h"

#include <cstring>
#include <stdexcept>

namespace vs_test {

struct MemorySource::State {
  SourceClip clip;
  VSVideoInfo vi{};
  const VSAPI* vsapi = nullptr;
  // One atomic counter per frame, since fmParallel lets getFrame run for several frames on
  // different threads at once.
  std::unique_ptr<std::atomic<int64_t>[]> requests;
  std::vector<const VSFrame*> made;
};

namespace {

using State = MemorySource::State;

VSFrame* MakeFrame(const State& state, int n, VSCore* core) {
  const VSAPI* vsapi = state.vsapi;
  VSFrame* frame =
      vsapi->newVideoFrame(&state.vi.format, state.vi.width, state.vi.height, nullptr, core);
  const Planes planes = state.clip.planes(n);
  for (int plane = 0; plane < state.vi.format.numPlanes; ++plane) {
    // Width in bytes, because the clip's planes are packed rows of samples that are each
    // bytesPerSample bytes wide.
    const int width = vsapi->getFrameWidth(frame, plane) * state.vi.format.bytesPerSample;
    const int height = vsapi->getFrameHeight(frame, plane);
    // A packed plane must hold exactly width times height bytes. For 4:2:0 at 37 by 9, a chroma
    // plane is 18 by 4, so it needs 72 bytes.
    if (planes[plane].size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
      throw std::invalid_argument("MemorySource: plane " + std::to_string(plane) + " of frame " +
                                  std::to_string(n) + " has the wrong size");
    }
    uint8_t* rows = vsapi->getWritePtr(frame, plane);
    const ptrdiff_t stride = vsapi->getStride(frame, plane);
    // Rows are copied one at a time because the frame's stride can exceed the packed row width.
    for (int y = 0; y < height; ++y)
      std::memcpy(rows + y * stride, planes[plane].data() + static_cast<size_t>(y) * width, width);
  }
  const int range = state.clip.colour_range(n);
  if (range >= 0) {
    vsapi->mapSetInt(vsapi->getFramePropertiesRW(frame), "_ColorRange", range, maReplace);
  }
  // Tags every frame with the number it was made for.
  vsapi->mapSetInt(vsapi->getFramePropertiesRW(frame), "SourceFrame", n, maReplace);
  return frame;
}

const VSFrame* VS_CC SourceGetFrame(int n, int, void* instance_data, void**,
                                    VSFrameContext* frame_context, VSCore* core,
                                    const VSAPI* vsapi) {
  auto& state = *static_cast<std::shared_ptr<State>*>(instance_data)->get();
  // The request is counted before the failure check, so requests of the failing frame count too.
  state.requests[n].fetch_add(1);
  if (n == state.clip.failing_frame) {
    vsapi->setFilterError(state.clip.failure.c_str(), frame_context);
    return nullptr;
  }
  // A new reference is returned so the one kept in made stays valid for later requests.
  if (state.clip.made_up_front) return vsapi->addFrameRef(state.made[n]);
  try {
    return MakeFrame(state, n, core);
  } catch (const std::exception& error) {
    vsapi->setFilterError(error.what(), frame_context);
    return nullptr;
  }
}

void VS_CC SourceFree(void* instance_data, VSCore*, const VSAPI* vsapi) {
  auto* state = static_cast<std::shared_ptr<State>*>(instance_data);
  for (const VSFrame* frame : (*state)->made)
    vsapi->freeFrame(frame);
  (*state)->made.clear();
  // Deletes only the core's copy of the shared pointer; the State lives on while the MemorySource
  // holds its own.
  delete state;
}

}  // namespace

MemorySource::MemorySource(const VsSession& session, SourceClip clip)
    : state_(std::make_shared<State>()), node_(session.Wrap(nullptr)) {
  const VSAPI* vsapi = session.api();
  state_->clip = std::move(clip);
  state_->vsapi = vsapi;
  VSVideoInfo& vi = state_->vi;
  vsapi->getVideoFormatByID(&vi.format, state_->clip.format_id, session.core());
  vi.fpsNum = 25;
  vi.fpsDen = 1;
  vi.width = state_->clip.width;
  vi.height = state_->clip.height;
  vi.numFrames = state_->clip.frame_count;
  // Counters are allocated before the filter is created, so the first request finds them.
  state_->requests = std::make_unique<std::atomic<int64_t>[]>(vi.numFrames);
  if (state_->clip.made_up_front) {
    for (int n = 0; n < vi.numFrames; ++n)
      state_->made.push_back(MakeFrame(*state_, n, session.core()));
  }
  node_ = session.Wrap(
      vsapi->createVideoFilter2("MemorySource", &vi, SourceGetFrame, SourceFree, fmParallel,
                                nullptr, 0, new std::shared_ptr<State>(state_), session.core()));
}

int64_t MemorySource::Requests(int n) const {
  return state_->requests[n].load();
}

int64_t MemorySource::TotalRequests() const {
  int64_t total = 0;
  for (int n = 0; n < state_->vi.numFrames; ++n)
    total += state_->requests[n].load();
  return total;
}

SourceClip ClipOf(uint32_t format_id, int width, int height, std::vector<Planes> frames) {
  SourceClip clip;
  clip.format_id = format_id;
  clip.width = width;
  clip.height = height;
  clip.frame_count = static_cast<int>(frames.size());
  auto stored = std::make_shared<std::vector<Planes>>(std::move(frames));
  clip.planes = [stored](int n) { return (*stored)[static_cast<size_t>(n)]; };
  return clip;
}

}  // namespace vs_test
