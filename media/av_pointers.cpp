/*
 * Allocates an empty FFmpeg frame or packet in its owning pointer, throwing std::bad_alloc when
 * allocation returns null.
 */
#include "media/av_pointers.h"

#include <new>

namespace media {

FramePtr NewFrame() {
  FramePtr frame(av_frame_alloc());
  if (!frame) throw std::bad_alloc();
  return frame;
}

PacketPtr NewPacket() {
  PacketPtr packet(av_packet_alloc());
  if (!packet) throw std::bad_alloc();
  return packet;
}

}  // namespace media
