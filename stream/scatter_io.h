// Moving bytes between a file and several separate pieces of memory (the rows
// of a frame, a FRAME line and the planes after it) with as few system calls
// as the kernel allows: readv and writev, or their positioned forms. A short
// transfer or an interrupted call is carried on where it stopped.
#ifndef LEVELWISE_STREAM_SCATTER_IO_H
#define LEVELWISE_STREAM_SCATTER_IO_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace stream {

using ByteSpan = std::span<uint8_t>;
using ConstByteSpan = std::span<const uint8_t>;

struct Transfer {
  size_t bytes = 0;  // moved before the input ended or a call failed
  int error = 0;     // errno of the call that failed; 0 when none did
};

// Fills `pieces` in turn, starting `skip` bytes into them. With `offset`, reads
// the file from there and leaves its position alone; without, reads at and
// moves the position. Stops early only at the end of the input or an error.
Transfer ReadPieces(int fd, std::span<const ByteSpan> pieces, size_t skip = 0,
                    std::optional<int64_t> offset = std::nullopt);

// Writes `pieces` in turn, likewise; a write that moves nothing is an error.
Transfer WritePieces(int fd, std::span<const ConstByteSpan> pieces,
                     std::optional<int64_t> offset = std::nullopt);

// Gives a pipe a buffer of up to `bytes` (as far as the system allows one
// process to ask), so that a frame crosses it in a few large steps rather
// than many 64 KiB ones, each of which wakes the process at the other end.
// Anything but a pipe is left alone.
void WidenPipe(int fd, size_t bytes);

// Appends a piece to a list, joined to the last one when it starts where that
// one ends: the rows of a plane whose pitch is its width become one piece.
// Empty pieces are left out.
template <typename Byte>
void AddPiece(std::vector<std::span<Byte>>& pieces, Byte* data, size_t size) {
  if (size == 0) return;
  if (!pieces.empty() && pieces.back().data() + pieces.back().size() == data) {
    pieces.back() = {pieces.back().data(), pieces.back().size() + size};
    return;
  }
  pieces.emplace_back(data, size);
}

template <typename Byte>
size_t TotalSize(std::span<const std::span<Byte>> pieces) {
  size_t total = 0;
  for (const auto& piece : pieces)
    total += piece.size();
  return total;
}

}  // namespace stream

#endif
