/*
 * Maps a stream frame's bytes, in stream order, onto pieces of memory: host frame rows plus an
 * edge buffer for the chroma the host frame cannot hold. PrepareSourceFrame renews a source frame
 * and lists where incoming bytes go, for ScatterBytes to fill. ListOutputPieces lists where a
 * filtered frame's bytes lie, for GatherBytes to join. Both go through ListPieces, so the two
 * directions agree on the layout and on the order of the edge's samples. HostGeometry fixes the
 * host planes that RenewSourceFrame allocates and that the pieces point into.
 */
#include "shared/frame_layout.h"

#include <array>
#include <cstring>

#include "embedded_host/frames.h"

namespace tonewright {

using stream::StreamFormat;
using stream::StreamKind;

namespace {

// A plane's rows in memory. Offsets are formed in 64 bits: a raw frame's
// row times its pitch passes 2^31 well within the sizes accepted.
template <typename Byte>
struct PlaneRows {
  Byte* start = nullptr;
  ptrdiff_t pitch = 0;
  Byte* Row(int y) const { return start + static_cast<ptrdiff_t>(y) * pitch; }
};

template <typename Byte>
using Planes = std::array<PlaneRows<Byte>, 3>;

// The host frame's chroma planes, in samples: half the width of 4:2:0 and
// 4:2:2 and half the height of 4:2:0, rounded down.
int HostChromaWidth(const StreamFormat& format) {
  return format.chroma == stream::Chroma::C444 ? format.size.width : format.size.width / 2;
}

int HostChromaHeight(const StreamFormat& format) {
  return format.chroma == stream::Chroma::C420 ? format.size.height / 2 : format.size.height;
}

bool HasEdge(const StreamFormat& format) {
  return format.kind == StreamKind::Y4m && format.chroma != stream::Chroma::Mono;
}

// Chroma samples of one plane that the host frame has no room for: the last
// column of each host row when the width is odd, and the last row, whole,
// when the height is.
size_t EdgeBytesPerPlane(const StreamFormat& format) {
  // Example: a 4:2:0 frame 5 wide and 3 high has host chroma of 2 by 1; if the stream's chroma is
  // 3 by 2, each of the 1 host rows loses a column sample and the whole last row of 3 is lost, so
  // 4 samples per plane.
  if (!HasEdge(format)) return 0;
  size_t samples = 0;
  if (format.ChromaWidth() > HostChromaWidth(format))
    samples += static_cast<size_t>(HostChromaHeight(format));
  if (format.ChromaHeight() > HostChromaHeight(format))
    samples += static_cast<size_t>(format.ChromaWidth());
  // The edge buffer in RenewSourceFrame holds two planes of this size, for U and then V.
  return samples * format.BytesPerSample();
}

// The one walk over a frame in stream order, for both directions.
template <typename Byte>
void ListPieces(const StreamFormat& format, const Planes<Byte>& planes, Byte* edge,
                std::vector<std::span<Byte>>& pieces) {
  pieces.clear();
  const int width = format.size.width;
  const int height = format.size.height;
  // BGRA is one interleaved plane of 4 bytes per pixel and never has an edge.
  if (format.kind == StreamKind::Bgra) {
    // Stream row 0, the top, is host row height - 1.
    for (int y = height - 1; y >= 0; --y)
      stream::AddPiece(pieces, planes[0].Row(y), static_cast<size_t>(width) * 4);
    return;
  }
  const auto sample = static_cast<size_t>(format.BytesPerSample());
  // Planar RGB lists all three planes at full size; YUV and grey list only luma here, with chroma
  // following below.
  const int full_planes = format.kind == StreamKind::Rgb ? 3 : 1;
  for (int plane = 0; plane < full_planes; ++plane) {
    for (int y = 0; y < height; ++y)
      stream::AddPiece(pieces, planes[plane].Row(y), width * sample);
  }
  // Grey and planar RGB stop here; 4:4:4 and the subsampled formats take the chroma loop, which
  // adds edge pieces only where the stream's chroma outgrows the host's.
  if (!HasEdge(format)) return;
  const int host_width = HostChromaWidth(format);
  const int host_height = HostChromaHeight(format);
  const auto chroma_width = static_cast<size_t>(format.ChromaWidth());
  for (int plane = 1; plane < 3; ++plane) {
    for (int y = 0; y < host_height; ++y) {
      stream::AddPiece(pieces, planes[plane].Row(y), host_width * sample);
      // Each stream chroma row is the host row followed by its one edge sample, so the edge
      // pointer advances one sample per row to keep that order.
      if (chroma_width > static_cast<size_t>(host_width)) {
        stream::AddPiece(pieces, edge, sample);
        edge += sample;
      }
    }
    // The stream's last chroma row has no host row at all and is taken whole from the edge, after
    // that plane's column samples.
    if (format.ChromaHeight() > host_height) {
      stream::AddPiece(pieces, edge, chroma_width * sample);
      edge += chroma_width * sample;
    }
  }
}

constexpr std::array<int, 3> kSelectors = {PLANAR_Y, PLANAR_U, PLANAR_V};

}  // namespace

std::string DescribeFormat(const StreamFormat& format) {
  // 8-bit formats carry no depth in their description, as in "4:2:0" against "4:2:0 10-bit".
  const std::string depth = format.bits == 8 ? "" : " " + std::to_string(format.bits) + "-bit";
  switch (format.kind) {
    case StreamKind::Bgra:
      return "BGRA";
    case StreamKind::Rgb:
      return "planar RGB" + depth;
    case StreamKind::Y4m:
      break;
  }
  constexpr const char* kChroma[] = {"4:2:0", "4:2:2", "4:4:4", "grey"};
  // The array is indexed by the Chroma value, so its order must match the enumerators' values.
  return kChroma[static_cast<int>(format.chroma)] + depth;
}

bool PluginTakes(const StreamFormat& format) {
  return format.kind == StreamKind::Bgra ||
         (format.kind == StreamKind::Y4m && format.chroma == stream::Chroma::C420 &&
          format.bits == 8);
}

VideoInfo ClipInfo(const StreamFormat& format, int frame_count) {
  VideoInfo vi{};
  vi.width = format.size.width;
  vi.height = format.size.height;
  vi.fps_numerator = format.rate.numerator;
  vi.fps_denominator = format.rate.denominator;
  vi.num_frames = frame_count;
  // Other formats keep the zero pixel type left by the value initialisation of vi.
  if (PluginTakes(format))
    vi.pixel_type = format.kind == StreamKind::Bgra ? VideoInfo::CS_BGR32 : VideoInfo::CS_YV12;
  return vi;
}

embedded_host::PlaneGeometry HostGeometry(const StreamFormat& format) {
  embedded_host::PlaneGeometry geometry;
  const int width = format.size.width;
  const int height = format.size.height;
  if (format.kind == StreamKind::Bgra) {
    geometry.plane_count = 1;
    geometry.row_size[0] = embedded_host::RowBytes(int64_t{width} * 4);
    geometry.height[0] = height;
    return geometry;
  }
  const int64_t sample = format.BytesPerSample();
  const bool rgb = format.kind == StreamKind::Rgb;
  // Planar RGB and YUV have three planes, grey one.
  geometry.plane_count = rgb ? 3 : format.chroma == stream::Chroma::Mono ? 1 : 3;
  for (int i = 0; i < geometry.plane_count; ++i) {
    // For RGB every plane is full size; only YUV's planes 1 and 2 are chroma, at the host's
    // rounded-down chroma size.
    const bool chroma = i > 0 && !rgb;
    geometry.row_size[i] =
        embedded_host::RowBytes((chroma ? HostChromaWidth(format) : width) * sample);
    geometry.height[i] = chroma ? HostChromaHeight(format) : height;
  }
  return geometry;
}

void RenewSourceFrame(const StreamFormat& format, SourceFrame& source) {
  // The frame this one replaces goes back to the pool first, to be taken
  // again at once.
  source.frame = nullptr;
  source.frame = embedded_host::MakeUnfilledFrame(HostGeometry(format), {});
  // Resizing leaves the edge unfilled; ScatterBytes fills it through the pieces ListPieces points
  // into it.
  source.extras.edge.resize(2 * EdgeBytesPerPlane(format));
}

void PrepareSourceFrame(const StreamFormat& format, SourceFrame& source,
                        std::vector<stream::ByteSpan>& pieces) {
  RenewSourceFrame(format, source);
  Planes<uint8_t> planes;
  // All three selectors are read even for one-plane formats, but ListPieces only touches the
  // planes the format has.
  for (size_t i = 0; i < planes.size(); ++i)
    planes[i] = {source.frame->GetWritePtr(kSelectors[i]), source.frame->GetPitch(kSelectors[i])};
  ListPieces(format, planes, source.extras.edge.data(), pieces);
}

void ListOutputPieces(const PVideoFrame& frame, stream::ConstByteSpan edge,
                      const StreamFormat& format, std::vector<stream::ConstByteSpan>& pieces) {
  Planes<const uint8_t> planes;
  for (size_t i = 0; i < planes.size(); ++i)
    planes[i] = {frame->GetReadPtr(kSelectors[i]), frame->GetPitch(kSelectors[i])};
  ListPieces(format, planes, edge.data(), pieces);
}

// `bytes` must be at least the pieces' total size; it is consumed front to back, so its first byte
// lands at the start of the first piece.
void ScatterBytes(stream::ConstByteSpan bytes, std::span<const stream::ByteSpan> pieces) {
  size_t at = 0;
  for (const stream::ByteSpan& piece : pieces) {
    std::memcpy(piece.data(), bytes.data() + at, piece.size());
    at += piece.size();
  }
}

// `bytes` must hold the pieces' total size; with the pieces from ListOutputPieces the result is
// the frame in stream layout.
void GatherBytes(std::span<const stream::ConstByteSpan> pieces, stream::ByteSpan bytes) {
  size_t at = 0;
  for (const stream::ConstByteSpan& piece : pieces) {
    std::memcpy(bytes.data() + at, piece.data(), piece.size());
    at += piece.size();
  }
}

}  // namespace tonewright
