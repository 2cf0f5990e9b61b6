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

// Chroma samples of one plane that the host frame has no room for: the last
// column of each host row when the width is odd, and the last row, whole,
// when the height is.
size_t EdgeBytesPerPlane(const StreamFormat& format) {
  if (format.kind == StreamKind::Bgra) return 0;
  const int host_width = format.size.width / 2;
  const int host_height = format.size.height / 2;
  size_t bytes = 0;
  if (format.ChromaWidth() > host_width) bytes += static_cast<size_t>(host_height);
  if (format.ChromaHeight() > host_height) bytes += static_cast<size_t>(format.ChromaWidth());
  return bytes;
}

// The one walk over a frame in stream order, for both directions.
template <typename Byte>
void ListPieces(const StreamFormat& format, const Planes<Byte>& planes, Byte* edge,
                std::vector<std::span<Byte>>& pieces) {
  pieces.clear();
  const int width = format.size.width;
  const int height = format.size.height;
  if (format.kind == StreamKind::Bgra) {
    // Stream row 0, the top, is host row height - 1.
    for (int y = height - 1; y >= 0; --y)
      stream::AddPiece(pieces, planes[0].Row(y), static_cast<size_t>(width) * 4);
    return;
  }
  for (int y = 0; y < height; ++y)
    stream::AddPiece(pieces, planes[0].Row(y), static_cast<size_t>(width));
  const int host_width = width / 2;
  const int host_height = height / 2;
  const auto chroma_width = static_cast<size_t>(format.ChromaWidth());
  for (int plane = 1; plane < 3; ++plane) {
    for (int y = 0; y < host_height; ++y) {
      stream::AddPiece(pieces, planes[plane].Row(y), static_cast<size_t>(host_width));
      if (chroma_width > static_cast<size_t>(host_width)) stream::AddPiece(pieces, edge++, 1);
    }
    if (format.ChromaHeight() > host_height) {
      stream::AddPiece(pieces, edge, chroma_width);
      edge += chroma_width;
    }
  }
}

constexpr std::array<int, 3> kSelectors = {PLANAR_Y, PLANAR_U, PLANAR_V};

}  // namespace

VideoInfo ClipInfo(const StreamFormat& format, int frame_count) {
  VideoInfo vi{};
  vi.width = format.size.width;
  vi.height = format.size.height;
  vi.fps_numerator = format.rate.numerator;
  vi.fps_denominator = format.rate.denominator;
  vi.num_frames = frame_count;
  vi.pixel_type = format.kind == StreamKind::Bgra ? VideoInfo::CS_BGR32 : VideoInfo::CS_YV12;
  return vi;
}

void RenewSourceFrame(const StreamFormat& format, SourceFrame& source) {
  // The frame this one replaces goes back to the pool first, to be taken
  // again at once.
  source.frame = nullptr;
  source.frame = embedded_host::MakeUnfilledFrame(ClipInfo(format, 1), {});
  source.extras.edge.resize(2 * EdgeBytesPerPlane(format));
}

void PrepareSourceFrame(const StreamFormat& format, SourceFrame& source,
                        std::vector<stream::ByteSpan>& pieces) {
  RenewSourceFrame(format, source);
  Planes<uint8_t> planes;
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

void ScatterBytes(stream::ConstByteSpan bytes, std::span<const stream::ByteSpan> pieces) {
  size_t at = 0;
  for (const stream::ByteSpan& piece : pieces) {
    std::memcpy(piece.data(), bytes.data() + at, piece.size());
    at += piece.size();
  }
}

void GatherBytes(std::span<const stream::ConstByteSpan> pieces, stream::ByteSpan bytes) {
  size_t at = 0;
  for (const stream::ConstByteSpan& piece : pieces) {
    std::memcpy(bytes.data() + at, piece.data(), piece.size());
    at += piece.size();
  }
}

}  // namespace tonewright
