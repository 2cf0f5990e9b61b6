/*
 * Serves frames by number in any order. Has pulls frames from the producer until frame n is
 * indexed. Each Place holds the frame's extras and either its offset in a seekable input or its
 * offset in a spool file. Frame reads the bytes back into the one reused current_ frame.
 */
#include "input/spooled_supply.h"

#include <utility>

#include "shared/frame_layout.h"
#include "shared/tool_error.h"

namespace tonewright {

SpooledSupply::SpooledSupply(std::unique_ptr<FrameProducer> producer,
                             std::unique_ptr<SpoolFile> spool)
    : producer_(std::move(producer)), in_place_(producer_->in_place()), spool_(std::move(spool)) {}

bool SpooledSupply::Has(int n) {
  // Stops once n is indexed or the producer has ended; ended_ keeps later calls from asking the
  // producer again.
  while (n >= frames_found() && !ended_) {
    ended_ = !KeepOneMore();
  }
  return n >= 0 && n < frames_found();
}

bool SpooledSupply::KeepOneMore() {
  Place place;
  if (in_place_) {
    if (!in_place_->SkipNext(place.extras, place.offset)) return false;
  } else {
    // Made on the first call without an in-place reader, so a run that never asks for a frame
    // creates no file.
    if (!spool_) spool_ = std::make_unique<SpoolFile>();
    place.offset = spool_->size();
    const bool found = producer_->NextBytes(
        place.extras, [&](stream::ConstByteSpan bytes) { spool_->Append(bytes); });
    if (!found) return false;
  }
  index_.push_back(std::move(place));
  return true;
}

const SourceFrame& SpooledSupply::Frame(int n) {
  if (!Has(n)) throw NoSuchFrame(producer_->noun(), n);
  // The writer asks for the frame the filter has just requested.
  if (n == current_number_) return current_;
  // Cleared first, so a read that throws leaves no frame number pointing at a half-filled
  // current_.
  current_number_ = -1;
  PrepareSourceFrame(producer_->format(), current_, pieces_);
  const Place& place = index_[static_cast<size_t>(n)];
  if (in_place_) {
    in_place_->ReadAt(place.offset, pieces_);
  } else {
    spool_->ReadAt(place.offset, pieces_);
  }
  current_.extras.parameters = place.extras.parameters;
  current_.extras.timing = place.extras.timing;
  current_number_ = n;
  return current_;
}

}  // namespace tonewright
