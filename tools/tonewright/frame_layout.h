// Moving a frame between the stream's layout and a host frame. Host RGB32
// frames hold the bottom row first, so BGRA rows are flipped on the way in
// and back on the way out. A YUV4MPEG2 frame of odd size has one chroma
// column or row more than the host frame holds: the way out takes those
// samples from the source frame unchanged.
#ifndef LEVELWISE_TONEWRIGHT_FRAME_LAYOUT_H
#define LEVELWISE_TONEWRIGHT_FRAME_LAYOUT_H

#include <cstdint>
#include <vector>

#include "avisynth.h"
#include "frame_reader.h"
#include "stream_format.h"

VideoInfo ClipInfo(const StreamFormat& format, int frame_count);

void FillHostFrame(const StoredFrame& stored, const StreamFormat& format, const PVideoFrame& frame);

// Appends `frame` in stream layout to `bytes`; `source` supplies what the
// host frame does not hold.
void AppendStreamFrame(const PVideoFrame& frame, const StoredFrame& source,
                       const StreamFormat& format, std::vector<uint8_t>& bytes);

#endif
