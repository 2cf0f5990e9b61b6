// Moving a frame between the stream's layout and a host frame, in place:
// the stream's bytes are read straight into the host frame's rows and
// written straight from the filter's, as lists of pieces in stream order.
// Host RGB32 frames hold the bottom row first, so BGRA rows are listed
// last-first. A host frame holds the chroma of 4:2:0 and 4:2:2 at half the
// width (and for 4:2:0 half the height), rounded down, as the plug-in's
// YV12 does, so a YUV4MPEG2 frame of odd size has one chroma column or row
// more than the host frame holds: those samples go to the edge among the
// source frame's extras on the way in, and come from it on the way out,
// unchanged (StreamTags.TheExtraChromaOfOddSizesIsCarriedUnchanged). Deeper
// samples than 8 bits take two bytes in both.
#ifndef LEVELWISE_TONEWRIGHT_SHARED_FRAME_LAYOUT_H
#define LEVELWISE_TONEWRIGHT_SHARED_FRAME_LAYOUT_H

#include <span>
#include <string>
#include <vector>

#include "avisynth.h"
#include "embedded_host/frames.h"
#include "shared/source_frame.h"
#include "stream/scatter_io.h"
#include "stream/stream_format.h"

namespace tonewright {

// True for the formats the AviSynth+ plug-in takes: 8-bit 4:2:0 (YV12) and
// BGRA (RGB32).
bool PluginTakes(const stream::StreamFormat& format);

// "4:2:0", "4:2:2 10-bit", "grey 16-bit", "planar RGB 12-bit", "BGRA": the
// format in a few words, for messages.
std::string DescribeFormat(const stream::StreamFormat& format);

// The host's description of a clip of the stream's frames; a format the
// plug-in does not take has no pixel type of the host's.
VideoInfo ClipInfo(const stream::StreamFormat& format, int frame_count);

// The planes of a host frame of `format`: bytes per row and rows of each.
embedded_host::PlaneGeometry HostGeometry(const stream::StreamFormat& format);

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
