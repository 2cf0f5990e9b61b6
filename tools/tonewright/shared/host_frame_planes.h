// A host frame's planes as the correction reads and writes them: the planes
// the plug-in reads of a frame of the clip `vi` describes, RGB32 as its one
// interleaved plane in memory order, YV12 as luma and chroma planes of
// width / 2 by height / 2.
#ifndef LEVELWISE_TONEWRIGHT_SHARED_HOST_FRAME_PLANES_H
#define LEVELWISE_TONEWRIGHT_SHARED_HOST_FRAME_PLANES_H

#include "avisynth.h"
#include "correction/frame_planes.h"

namespace tonewright {

correction::FrameFormat HostFrameFormat(const VideoInfo& vi);

// Plane i's size in samples (RGB32: pixels), without its pointer.
correction::SourcePlane HostPlaneSize(const VideoInfo& vi, int plane);

correction::FramePlanes HostFramePlanes(const PVideoFrame& frame, const VideoInfo& vi);

}  // namespace tonewright

#endif
