/*
 * Two FrameSupply classes driven directly by a FrameReader. SequentialSupply reads each frame once
 * into a ring of window host frames, so only the last window frames can be asked for again.
 * SpooledSupply indexes frames only as far as they are asked for. It records offsets in a seekable
 * input, or copies a pipe's bytes to a spool file, and reads each requested frame back into one
 * reused host frame.
 */
#include "input/stream_supplies.h"

#include <utility>

#include "shared/frame_layout.h"
#include "shared/tool_error.h"

namespace tonewright {

SequentialSupply::SequentialSupply(std::unique_ptr<stream::FrameReader> reader,
                                   stream::InputFile& input, const stream::StreamFormat& format,
                                   size_t window)
    : reader_(std::move(reader)), input_(input), format_(format), kept_(window) {}

bool SequentialSupply::Has(int n) {
  // next_ counts the frames read; reading stops at frame n or at the stream's end, whichever comes
  // first.
  while (next_ <= n && !ended_) {
    ended_ = !ReadOneMore();
  }
  return n >= 0 && n < next_;
}

bool SequentialSupply::ReadOneMore() {
  // Frame k reuses slot k % window, overwriting frame k - window; with a window of 4, reading
  // frame 6 overwrites frame 2.
  SourceFrame& slot = kept_[static_cast<size_t>(next_) % kept_.size()];
  if (!reader_->NextFrame(slot.extras.parameters)) return false;
  const bool bytes_are_there =
      reader_->frames_read() > 0 ||
      input_.Remaining().value_or(0) >= static_cast<int64_t>(format_.FrameBytes());
  if (bytes_are_there) {
    PrepareSourceFrame(format_, slot, pieces_);
    reader_->ReadFrameBytes(pieces_);
  } else {
    reader_->ReadFrameBytes(arriving_);
    PrepareSourceFrame(format_, slot, pieces_);
    ScatterBytes(arriving_, pieces_);
    std::vector<uint8_t>().swap(arriving_);
  }
  ++next_;
  return true;
}

const SourceFrame& SequentialSupply::Frame(int n) {
  if (!Has(n)) throw ToolError("the stream has no frame " + std::to_string(n));
  // With a window of 4 and next_ at 10, frames 6 to 9 are kept, and asking for frame 5 throws.
  if (n < next_ - static_cast<int>(kept_.size())) {
    throw ToolError("frame " + std::to_string(n) +
                    " was asked for after the stream had passed it; --order reads any order");
  }
  return kept_[static_cast<size_t>(n) % kept_.size()];
}

SpooledSupply::SpooledSupply(std::unique_ptr<stream::FrameReader> reader, stream::InputFile& input,
                             const stream::StreamFormat& format)
    : reader_(std::move(reader)), input_(input), format_(format) {}

bool SpooledSupply::Has(int n) {
  while (n >= frames_found() && !ended_) {
    ended_ = !IndexOneMore();
  }
  return n >= 0 && n < frames_found();
}

// A seekable input is passed over, frame by frame; a pipe's frames are kept
// in the spool a chunk at a time, so no frame is held in memory to get there.
bool SpooledSupply::IndexOneMore() {
  // The spool exists exactly when the input cannot seek, and the branch below relies on that.
  if (!input_.seekable() && !spool_) spool_ = std::make_unique<SpoolFile>();
  if (!reader_->NextFrame(parameters_)) return false;
  if (spool_) {
    const int64_t offset = spool_->size();
    reader_->CopyFrameBytes([&](stream::ConstByteSpan bytes) { spool_->Append(bytes); }, chunk_);
    index_.push_back({offset, parameters_});
  } else {
    const int64_t offset = input_.Tell();
    reader_->SkipFrameBytes();
    index_.push_back({offset, parameters_});
  }
  return true;
}

const SourceFrame& SpooledSupply::Frame(int n) {
  if (!Has(n)) throw ToolError("the stream has no frame " + std::to_string(n));
  // The writer asks for the frame the filter has just requested.
  if (n == current_number_) return current_;
  // Cleared first, so a read that throws leaves no stale number matching a half-filled current_.
  current_number_ = -1;
  PrepareSourceFrame(format_, current_, pieces_);
  const Place& place = index_[static_cast<size_t>(n)];
  if (spool_) {
    spool_->ReadAt(place.offset, pieces_);
  } else if (input_.ReadAt(place.offset, pieces_) < format_.FrameBytes()) {
    throw ToolError(input_.name() + ": changed while being read");
  }
  current_.extras.parameters = place.parameters;
  current_number_ = n;
  return current_;
}

}  // namespace tonewright
