// Moving a frame between the stream's layout and a host frame. Host RGB32
// frames hold the bottom row first, so BGRA rows are flipped on the way in
// and back on the way out. A YUV4MPEG2 frame of odd size has one chroma
// column or row more than the host frame holds: the way out takes those
// samples from the source frame unchanged
// (StreamTags.TheExtraChromaOfOddSizesIsCarriedUnchanged).
#ifndef LEVELWISE_TONEWRIGHT_FILTER_FRAME_LAYOUT_H
#define LEVELWISE_TONEWRIGHT_FILTER_FRAME_LAYOUT_H

#include <cstdint>
#include <vector>

#include "avisynth.h"
#include "stream/stream_format.h"

namespace tonewright {

VideoInfo ClipInfo(const stream::StreamFormat& format, int frame_count);

void FillHostFrame(const stream::StoredFrame& stored, const stream::StreamFormat& format,
                   const PVideoFrame& frame);

// Appends `frame` in stream layout to `bytes`; `source` supplies what the
// host frame does not hold.
void AppendStreamFrame(const PVideoFrame& frame, const stream::StoredFrame& source,
                       const stream::StreamFormat& format, std::vector<uint8_t>& bytes);

}  // namespace tonewright

#endif
