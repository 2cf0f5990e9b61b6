// A frame's planes as the media library takes and gives them, over a host
// frame or over a frame's bytes in stream layout, and the formats of the
// one as those of the other. The host's RGB32 frames hold the bottom row
// first, so their one plane is reached from the last row up, with a
// negative pitch. A 4:2:0 or 4:2:2 frame of odd size has a chroma column or
// row more than the host frame holds: it goes through stream layout, whose
// edge the source frame keeps as on the stream path.
#ifndef LEVELWISE_TONEWRIGHT_SHARED_MEDIA_PLANES_H
#define LEVELWISE_TONEWRIGHT_SHARED_MEDIA_PLANES_H

#include <cstdint>
#include <vector>

#include "avisynth.h"
#include "media/video_info.h"
#include "stream/stream_format.h"

namespace tonewright {

// True when the host frame holds every sample of the format's frames.
bool HostHoldsWhole(const stream::StreamFormat& format);

// The planes of a host frame of `format`, in place; only where
// HostHoldsWhole.
std::vector<media::Plane> HostPlanes(const PVideoFrame& frame, const stream::StreamFormat& format);
std::vector<media::ConstPlane> HostConstPlanes(const PVideoFrame& frame,
                                               const stream::StreamFormat& format);

// The planes of a frame in stream layout at `bytes`, format.FrameBytes()
// long.
std::vector<media::Plane> StreamLayoutPlanes(uint8_t* bytes, const stream::StreamFormat& format);
std::vector<media::ConstPlane> StreamLayoutConstPlanes(const uint8_t* bytes,
                                                       const stream::StreamFormat& format);

stream::StreamFormat StreamFormatOf(const media::FilterFormat& filter_format,
                                    const stream::FrameSize& size, const stream::Rate& rate);
media::FilterFormat FilterFormatOf(const stream::StreamFormat& format);

}  // namespace tonewright

#endif
