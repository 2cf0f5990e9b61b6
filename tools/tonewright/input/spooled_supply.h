// Frames in any order, for an --order list that may ask for any frame at any
// time. The input is read in its own order as far as the frames asked for
// and no further (Streaming.AnOrderOnAPipeReadsOnlyAsFarAsItNeeds), each
// frame kept in a spool file, or, in a seekable stream file, left where it
// lies, and read back from there into a host frame when asked for.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_SPOOLED_SUPPLY_H
#define LEVELWISE_TONEWRIGHT_INPUT_SPOOLED_SUPPLY_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/frame_producer.h"
#include "input/source_input.h"
#include "input/spool_file.h"

namespace tonewright {

class SpooledSupply final : public FrameSupply {
 public:
  // Frames that cannot be read in place go to `spool`, or where it is null
  // to a spool made when the first frame is read.
  explicit SpooledSupply(std::unique_ptr<FrameProducer> producer,
                         std::unique_ptr<SpoolFile> spool = nullptr);

  bool Has(int n) override;
  const SourceFrame& Frame(int n) override;
  int64_t frames_found() const override { return static_cast<int64_t>(index_.size()); }
  std::string Ended() const override { return producer_->Ended(); }

 private:
  // Where a frame's bytes are kept, and its extras but the edge, which is
  // among its bytes.
  struct Place {
    int64_t offset = 0;
    FrameExtras extras;
  };

  bool KeepOneMore();

  std::unique_ptr<FrameProducer> producer_;
  InPlaceFrames* in_place_;
  // Only where the frames cannot be read in place.
  std::unique_ptr<SpoolFile> spool_;
  std::vector<Place> index_;
  bool ended_ = false;
  SourceFrame current_;
  int current_number_ = -1;
  std::vector<stream::ByteSpan> pieces_;
};

}  // namespace tonewright

#endif
