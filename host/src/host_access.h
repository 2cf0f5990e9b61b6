// The host's private reach into the objects whose internals the plug-in
// header keeps to itself: reference counts and frame buffers.
#ifndef LEVELWISE_EMBEDDED_HOST_HOST_ACCESS_H
#define LEVELWISE_EMBEDDED_HOST_HOST_ACCESS_H

#include <cstddef>

#include "avisynth.h"

namespace embedded_host {
// The table handed to every plug-in this host loads.
const AVS_Linkage* Linkage();
// A double as a 32-bit float value holds it: out-of-range values become
// infinities.
float NarrowToFloat(double f);
}  // namespace embedded_host

struct HostClipAccess {
  static void AddRef(IClip* clip);
  static void Release(IClip* clip);
};

struct HostFrameAccess {
  struct Plane {
    ptrdiff_t offset = 0;  // of the plane's first row from the buffer start
    int pitch = 0;
    int row_size = 0;
    int height = 0;
  };
  // Takes ownership of `buffer`, allocated by AllocateBuffer with `size` and
  // `align`.
  static VideoFrame* Create(BYTE* buffer, size_t size, size_t align, const Plane* planes,
                            int plane_count);
  // A buffer of a released frame of the same size and alignment when the
  // pool holds one, else a new one.
  static BYTE* AllocateBuffer(size_t size, size_t align);
  static void AddRef(VideoFrame* frame);
  static void Release(VideoFrame* frame);
  static bool IsWritable(const VideoFrame* frame);
  // The plane a selector names, or nullptr when the frame has no such plane.
  static const Plane* Find(const VideoFrame* frame, int selector, Plane& storage);
  static BYTE* Buffer(const VideoFrame* frame) { return frame->buffer; }
  static size_t BufferSize(const VideoFrame* frame) { return frame->buffer_size; }
};

#endif
