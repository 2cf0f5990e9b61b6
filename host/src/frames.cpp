// Frames: their objects and buffers (a frame lives while a PVideoFrame
// refers to it), the making of new frames, and the frame operations as the
// linkage table serves them. Asking for a plane the frame does not have
// yields 0 or a null pointer.
#include <atomic>
#include <cstring>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include "embedded_host/frame_access_log.h"
#include "embedded_host/frames.h"
#include "embedded_host/live_objects.h"
#include "frame_memory.h"
#include "host_access.h"

using embedded_host::LogFrameAccess;

namespace {

std::atomic<long> live_frames{0};

std::atomic_ref<long> Count(const volatile long& count) {
  return std::atomic_ref<long>(const_cast<long&>(count));
}

// The buffers of released frames, kept for the next frame of the same size
// and alignment, as a host's frame pool keeps them: a stream of frames then
// reuses a few buffers instead of handing megabytes back to the system and
// faulting them in again on every frame. A buffer that finds the pool full
// is freed, so the pool never holds more than a few frames.
class BufferPool {
 public:
  BYTE* Take(size_t size, size_t align) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The most recently released first: its bytes are the likeliest to be
    // in the cache still.
    for (auto it = free_.rbegin(); it != free_.rend(); ++it) {
      if (it->size == size && it->align == align) {
        BYTE* bytes = it->bytes;
        free_.erase(std::next(it).base());
        return bytes;
      }
    }
    return nullptr;
  }

  long size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<long>(free_.size());
  }

  void Give(BYTE* bytes, size_t size, size_t align) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (free_.size() < kCapacity) {
        free_.push_back({bytes, size, align});
        return;
      }
    }
    embedded_host::FreeFrameMemory(bytes, size, align);
  }

 private:
  static constexpr size_t kCapacity = 8;
  struct Buffer {
    BYTE* bytes;
    size_t size;
    size_t align;
  };
  std::mutex mutex_;
  std::vector<Buffer> free_;
};

// Never destroyed: frames may be released during the program's exit.
BufferPool& Pool() {
  static BufferPool* pool = new BufferPool;
  return *pool;
}

}  // namespace

namespace embedded_host {
long LiveFrames() {
  return live_frames.load();
}
long PooledFrameBuffers() {
  return Pool().size();
}
}  // namespace embedded_host

BYTE* HostFrameAccess::AllocateBuffer(size_t size, size_t align) {
  if (BYTE* reused = Pool().Take(size, align)) return reused;
  return embedded_host::AllocateFrameMemory(size, align);
}

VideoFrame* HostFrameAccess::Create(BYTE* buffer, size_t size, size_t align, const Plane* planes,
                                    int plane_count) {
  VideoFrame* frame = new VideoFrame();
  frame->buffer = buffer;
  frame->buffer_size = size;
  frame->buffer_align = align;
  frame->plane_count = plane_count;
  for (int i = 0; i < plane_count; ++i) {
    frame->offset[i] = planes[i].offset;
    frame->pitch[i] = planes[i].pitch;
    frame->row_size[i] = planes[i].row_size;
    frame->height[i] = planes[i].height;
  }
  ++live_frames;
  return frame;
}

void HostFrameAccess::AddRef(VideoFrame* frame) {
  if (frame) Count(frame->refcount).fetch_add(1);
}

void HostFrameAccess::Release(VideoFrame* frame) {
  if (!frame || Count(frame->refcount).fetch_sub(1) != 1) return;
  Pool().Give(frame->buffer, frame->buffer_size, frame->buffer_align);
  delete frame;
  --live_frames;
}

bool HostFrameAccess::IsWritable(const VideoFrame* frame) {
  return Count(frame->refcount).load() == 1;
}

const HostFrameAccess::Plane* HostFrameAccess::Find(const VideoFrame* frame, int selector,
                                                    Plane& storage) {
  int index = -1;
  if (selector == DEFAULT_PLANE || selector == PLANAR_Y) index = 0;
  if (selector == PLANAR_U) index = 1;
  if (selector == PLANAR_V) index = 2;
  if (index < 0 || index >= frame->plane_count) return nullptr;
  storage = {frame->offset[index], frame->pitch[index], frame->row_size[index],
             frame->height[index]};
  return &storage;
}

int VideoFrame::GetPitchImpl(int plane) const {
  LogFrameAccess(this, "GetPitch", plane);
  HostFrameAccess::Plane storage;
  const auto* found = HostFrameAccess::Find(this, plane, storage);
  return found ? found->pitch : 0;
}

int VideoFrame::GetRowSizeImpl(int plane) const {
  LogFrameAccess(this, "GetRowSize", plane);
  HostFrameAccess::Plane storage;
  const auto* found = HostFrameAccess::Find(this, plane, storage);
  return found ? found->row_size : 0;
}

int VideoFrame::GetHeightImpl(int plane) const {
  LogFrameAccess(this, "GetHeight", plane);
  HostFrameAccess::Plane storage;
  const auto* found = HostFrameAccess::Find(this, plane, storage);
  return found ? found->height : 0;
}

const BYTE* VideoFrame::GetReadPtrImpl(int plane) const {
  LogFrameAccess(this, "GetReadPtr", plane);
  HostFrameAccess::Plane storage;
  const auto* found = HostFrameAccess::Find(this, plane, storage);
  return found ? HostFrameAccess::Buffer(this) + found->offset : nullptr;
}

BYTE* VideoFrame::GetWritePtrImpl(int plane) const {
  LogFrameAccess(this, "GetWritePtr", plane);
  HostFrameAccess::Plane storage;
  const auto* found = HostFrameAccess::Find(this, plane, storage);
  if (!found || !HostFrameAccess::IsWritable(this)) return nullptr;
  return HostFrameAccess::Buffer(this) + found->offset;
}

namespace embedded_host {
namespace {

bool IsPowerOfTwo(int value) {
  return value > 0 && (value & (value - 1)) == 0;
}

ptrdiff_t RoundUp(ptrdiff_t value, ptrdiff_t align) {
  return (value + align - 1) / align * align;
}

}  // namespace

PVideoFrame MakeUnfilledFrame(const VideoInfo& vi, const FrameLayout& layout) {
  return MakeUnfilledFrame(GeometryOf(vi), layout);
}

PVideoFrame MakeUnfilledFrame(const PlaneGeometry& geometry, const FrameLayout& layout) {
  const int align = IsPowerOfTwo(layout.align) ? layout.align : FRAME_ALIGN;
  HostFrameAccess::Plane planes[3];
  ptrdiff_t size = 0;
  for (int i = 0; i < geometry.plane_count; ++i) {
    const ptrdiff_t stride =
        RowBytes(RoundUp(geometry.row_size[i], align) + int64_t{layout.extra_pitch});
    const ptrdiff_t plane_bytes = stride * geometry.height[i];
    HostFrameAccess::Plane& plane = planes[i];
    plane.row_size = geometry.row_size[i];
    plane.height = geometry.height[i];
    plane.pitch = static_cast<int>(layout.bottom_up ? -stride : stride);
    plane.offset = layout.bottom_up && plane.height > 0 ? size + plane_bytes - stride : size;
    size = RoundUp(size + plane_bytes, align);
  }
  BYTE* buffer = HostFrameAccess::AllocateBuffer(static_cast<size_t>(size), align);
  return PVideoFrame(HostFrameAccess::Create(buffer, static_cast<size_t>(size), align, planes,
                                             geometry.plane_count));
}

PVideoFrame MakeFrame(const VideoInfo& vi, const FrameLayout& layout, uint8_t fill) {
  PVideoFrame frame = MakeUnfilledFrame(vi, layout);
  // A pooled buffer holds the last frame's bytes; the fill makes every byte a
  // filter forgets to write show, new buffer or not.
  std::memset(HostFrameAccess::Buffer(frame.operator->()), fill,
              HostFrameAccess::BufferSize(frame.operator->()));
  return frame;
}

}  // namespace embedded_host
