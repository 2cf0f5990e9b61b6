// Moving a frame between the stream's layout and a host frame, in place:
// the stream's bytes are read straight into the host frame's rows and
// written straight from the filter's, as lists of pieces in stream order.
// Host RGB32 frames hold the bottom row first, so BGRA rows are listed
// last-first. A YUV4MPEG2 frame of odd size has one chroma column or row
// more than the host frame holds: those samples go to the edge among the
// source frame's extras on the way in, and come from it on the way out,
// unchanged
// (StreamTags.TheExtraChromaOfOddSizesIsCarriedUnchanged).
#ifndef LEVELWISE_TONEWRIGHT_SHARED_FRAME_LAYOUT_H
#define LEVELWISE_TONEWRIGHT_SHARED_FRAME_LAYOUT_H

#include <span>
#include <vector>

#include "avisynth.h"
#include "shared/source_frame.h"
#include "stream/scatter_io.h"
#include "stream/stream_format.h"

namespace tonewright {

// The host's description of a clip of the stream's frames.
VideoInfo ClipInfo(const stream::StreamFormat& format, int frame_count);

// Gives `source` a new host frame (from the host's pool when it has one) and
// room for its edge, both unfilled. Throws std::bad_alloc when there is no
// memory for it.
void RenewSourceFrame(const stream::StreamFormat& format, SourceFrame& source);

// RenewSourceFrame, then lists in `pieces`, in stream order, where the stream
// frame's bytes go: the host frame's rows, and `source.extras.edge`. The
// pieces cover the frame.
void PrepareSourceFrame(const stream::StreamFormat& format, SourceFrame& source,
                        std::vector<stream::ByteSpan>& pieces);

// Lists in `pieces`, in stream order, where the stream bytes of the filter's
// `frame` lie: its rows, and `edge`, that of the source it was made from.
void ListOutputPieces(const PVideoFrame& frame, stream::ConstByteSpan edge,
                      const stream::StreamFormat& format,
                      std::vector<stream::ConstByteSpan>& pieces);

// Copies `bytes`, a whole frame in stream layout, into `pieces`.
void ScatterBytes(stream::ConstByteSpan bytes, std::span<const stream::ByteSpan> pieces);
// The reverse: `pieces`, one after another, into `bytes`, which holds them.
void GatherBytes(std::span<const stream::ConstByteSpan> pieces, stream::ByteSpan bytes);

}  // namespace tonewright

#endif
