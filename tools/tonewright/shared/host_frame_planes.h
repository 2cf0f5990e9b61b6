// A host frame's planes as the correction reads and writes them. A frame of
// the formats the plug-in takes is read as the plug-in reads it: RGB32 as
// its one interleaved plane in memory order, YV12 as luma and chroma planes
// of width / 2 by height / 2. Other formats' host frames (frame_layout.h)
// are read the same way: Y, U and V (Y alone for grey), or R, G and B.
#ifndef LEVELWISE_TONEWRIGHT_SHARED_HOST_FRAME_PLANES_H
#define LEVELWISE_TONEWRIGHT_SHARED_HOST_FRAME_PLANES_H

#include "avisynth.h"
#include "correction/frame_planes.h"
#include "stream/stream_format.h"

namespace tonewright {

correction::FrameFormat HostFrameFormat(const stream::StreamFormat& format);

// Plane i's size in samples (RGB32: pixels), without its pointer.
correction::SourcePlane HostPlaneSize(const stream::StreamFormat& format, int plane);

correction::FramePlanes HostFramePlanes(const PVideoFrame& frame,
                                        const stream::StreamFormat& format);

// The same planes, to be written.
correction::OutputFramePlanes HostOutputPlanes(const PVideoFrame& frame,
                                               const stream::StreamFormat& format);

}  // namespace tonewright

#endif
