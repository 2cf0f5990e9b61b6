// Counts of host objects still referenced, so tests can prove that a filter
// releases every frame and clip it took, and of the released frame buffers
// the host keeps for reuse.
#ifndef LEVELWISE_EMBEDDED_HOST_LIVE_OBJECTS_H
#define LEVELWISE_EMBEDDED_HOST_LIVE_OBJECTS_H

namespace embedded_host {

long LiveFrames();
long LiveClips();
long PooledFrameBuffers();

}  // namespace embedded_host

#endif
