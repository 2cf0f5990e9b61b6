// Counts of host objects still referenced, so tests can prove that a filter
// releases every frame and clip it took.
#ifndef LEVELWISE_EMBEDDED_HOST_LIVE_OBJECTS_H
#define LEVELWISE_EMBEDDED_HOST_LIVE_OBJECTS_H

namespace embedded_host {

long LiveFrames();
long LiveClips();

}  // namespace embedded_host

#endif
