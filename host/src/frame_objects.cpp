// Frame lifetime: a frame lives while a PVideoFrame refers to it, and its
// buffer goes with it.
#include <atomic>
#include <new>

#include "embedded_host/live_objects.h"
#include "host_access.h"

namespace {

std::atomic<long> live_frames{0};

// Views the frame's plain volatile count as an atomic, so each change is a single atomic
// read-modify-write.
std::atomic_ref<long> Count(const volatile long& count) {
  return std::atomic_ref<long>(const_cast<long&>(count));
}

}  // namespace

namespace embedded_host {
long LiveFrames() {
  return live_frames.load();
}
}  // namespace embedded_host

BYTE* HostFrameAccess::AllocateBuffer(size_t size, size_t align) {
  // A zero size is raised to one byte before allocating.
  return static_cast<BYTE*>(::operator new[](size == 0 ? 1 : size, std::align_val_t(align)));
}

VideoFrame* HostFrameAccess::Create(BYTE* buffer, size_t align, const Plane* planes,
                                    int plane_count) {
  VideoFrame* frame = new VideoFrame();
  frame->buffer = buffer;
  frame->buffer_align = align;
  frame->plane_count = plane_count;
  for (int i = 0; i < plane_count; ++i) {
    frame->offset[i] = planes[i].offset;
    frame->pitch[i] = planes[i].pitch;
    frame->row_size[i] = planes[i].row_size;
    frame->height[i] = planes[i].height;
  }
  // Counted when the frame object is created and uncounted in Release when it is deleted, so
  // LiveFrames reports the frames not yet released to zero references.
  ++live_frames;
  return frame;
}

void HostFrameAccess::AddRef(VideoFrame* frame) {
  if (frame) Count(frame->refcount).fetch_add(1);
}

void HostFrameAccess::Release(VideoFrame* frame) {
  // fetch_sub returns the value before the decrement, so only the call that takes the count from 1
  // to 0 frees the buffer, with the alignment it was allocated with, and then the frame.
  if (!frame || Count(frame->refcount).fetch_sub(1) != 1) return;
  ::operator delete[](frame->buffer, std::align_val_t(frame->buffer_align));
  delete frame;
  --live_frames;
}

bool HostFrameAccess::IsWritable(const VideoFrame* frame) {
  // A frame held by two handles reads as not writable.
  return Count(frame->refcount).load() == 1;
}

const HostFrameAccess::Plane* HostFrameAccess::Find(const VideoFrame* frame, int selector,
                                                    Plane& storage) {
  int index = -1;
  // DEFAULT_PLANE and PLANAR_Y both name the first plane. Any other selector, or a chroma selector
  // on a one-plane frame, yields nullptr.
  if (selector == DEFAULT_PLANE || selector == PLANAR_Y) index = 0;
  if (selector == PLANAR_U) index = 1;
  if (selector == PLANAR_V) index = 2;
  if (index < 0 || index >= frame->plane_count) return nullptr;
  storage = {frame->offset[index], frame->pitch[index], frame->row_size[index],
             frame->height[index]};
  return &storage;
}
