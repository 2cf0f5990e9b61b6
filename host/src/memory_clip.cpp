/*
 * Serves a clip from frames held in memory. GetFrame records the request, makes a zero-filled
 * frame in the clip's layout and copies each plane's rows in, while GetAudio records its request
 * and writes a byte ramp. Both request lists are read back under the same mutex they are written
 * under.
 */
#include "embedded_host/memory_clip.h"

#include <algorithm>
#include <cstring>

#include "embedded_host/frames.h"

namespace embedded_host {

MemoryClip::MemoryClip(const VideoInfo& vi, std::vector<FramePlanes> frames, FrameLayout layout)
    : vi_(vi), frames_(std::move(frames)), layout_(layout) {
  // The frame count comes from the frames given, replacing whatever vi held.
  vi_.num_frames = static_cast<int>(frames_.size());
}

PVideoFrame MemoryClip::GetFrame(int n, IScriptEnvironment*) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(n);
  }
  PVideoFrame frame = MakeFrame(vi_, layout_, 0);
  if (frames_.empty()) return frame;
  // Out-of-range numbers clamp to the ends. With 3 frames, -2 reads frame 0 and 7 reads frame 2.
  const FramePlanes& planes = frames_[std::clamp<size_t>(n < 0 ? 0 : n, 0, frames_.size() - 1)];
  const PlaneGeometry geometry = GeometryOf(vi_);
  for (int i = 0; i < geometry.plane_count; ++i) {
    const int selector = kPlaneSelectors[i];
    // The fresh frame has exactly one reference, so GetWritePtr returns a pointer rather than
    // null.
    BYTE* row = frame->GetWritePtr(selector);
    const int pitch = frame->GetPitch(selector);
    const size_t row_size = static_cast<size_t>(geometry.row_size[i]);
    // An empty plane (a chroma plane of a frame one pixel wide) has no bytes
    // to copy from at all.
    if (row_size == 0) continue;
    for (int y = 0; y < geometry.height[i]; ++y) {
      std::memcpy(row + static_cast<ptrdiff_t>(y) * pitch,
                  planes[i].data() + static_cast<size_t>(y) * row_size, row_size);
    }
  }
  return frame;
}

void MemoryClip::GetAudio(void* buf, int64_t start, int64_t count, IScriptEnvironment*) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    audio_requests_.push_back({buf, start, count});
  }
  auto* bytes = static_cast<uint8_t*>(buf);
  for (int64_t i = 0; i < count; ++i)
    bytes[i] = static_cast<uint8_t>((start + i) & 0xFF);
}

std::vector<int> MemoryClip::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<AudioRequest> MemoryClip::AudioRequests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return audio_requests_;
}

}  // namespace embedded_host
