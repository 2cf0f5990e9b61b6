// The two frame supplies over a stand-in producer whose frame k is the byte
// k throughout and carries " Ik" as its FRAME parameters and k as its
// timestamp: each frame served whole, the odd size's extra chroma included,
// read only as far as the frames asked for, and refused with the input's
// own word when it cannot be served.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/frame_producer.h"
#include "input/sequential_supply.h"
#include "input/spooled_supply.h"
#include "shared/frame_layout.h"
#include "shared/tool_error.h"

namespace tonewright {
namespace {

// Odd both ways: every frame has an edge.
const stream::StreamFormat kFormat = {stream::StreamKind::Y4m, {7, 5}, {25, 1}};

class NumberedFrames final : public FrameProducer {
 public:
  explicit NumberedFrames(int count) : count_(count) {}

  const stream::StreamFormat& format() const override { return kFormat; }
  const char* noun() const override { return "video"; }

  bool Next(SourceFrame& frame) override {
    if (!NextExtras(frame.extras)) return false;
    PrepareSourceFrame(kFormat, frame, pieces_);
    ScatterBytes(LastBytes(), pieces_);
    return true;
  }

  bool NextBytes(FrameExtras& extras,
                 const std::function<void(stream::ConstByteSpan)>& sink) override {
    if (!NextExtras(extras)) return false;
    sink(LastBytes());
    return true;
  }

  int produced() const { return produced_; }

 private:
  bool NextExtras(FrameExtras& extras) {
    if (produced_ == count_) return false;
    extras.parameters = " I" + std::to_string(produced_);
    extras.timing.pts = produced_;
    ++produced_;
    return true;
  }

  // The bytes of the frame NextExtras has just begun.
  std::vector<uint8_t> LastBytes() const {
    return std::vector<uint8_t>(kFormat.FrameBytes(), static_cast<uint8_t>(produced_ - 1));
  }

  int count_;
  int produced_ = 0;
  std::vector<stream::ByteSpan> pieces_;
};

// Frame `n` as served, checked byte for byte in stream layout.
void ExpectFrame(FrameSupply& supply, int n) {
  SCOPED_TRACE("frame " + std::to_string(n));
  const SourceFrame& source = supply.Frame(n);
  SourceFrame fresh;
  std::vector<stream::ByteSpan> fresh_pieces;
  PrepareSourceFrame(kFormat, fresh, fresh_pieces);
  EXPECT_EQ(source.extras.edge.size(), fresh.extras.edge.size());
  std::vector<stream::ConstByteSpan> pieces;
  ListOutputPieces(source.frame, source.extras.edge, kFormat, pieces);
  std::vector<uint8_t> bytes(kFormat.FrameBytes());
  GatherBytes(pieces, bytes);
  EXPECT_EQ(bytes, std::vector<uint8_t>(bytes.size(), static_cast<uint8_t>(n)));
  EXPECT_EQ(source.extras.parameters, " I" + std::to_string(n));
  EXPECT_EQ(source.extras.timing.pts, n);
}

std::string ErrorOf(FrameSupply& supply, int n) {
  try {
    supply.Frame(n);
  } catch (const ToolError& error) {
    return error.what();
  }
  return "";
}

struct Made {
  std::unique_ptr<FrameSupply> supply;
  NumberedFrames* frames;
};

Made Sequential(int count) {
  auto frames = std::make_unique<NumberedFrames>(count);
  NumberedFrames* kept = frames.get();
  return {std::make_unique<SequentialSupply>(std::move(frames), 2), kept};
}

Made Spooled(int count) {
  auto frames = std::make_unique<NumberedFrames>(count);
  NumberedFrames* kept = frames.get();
  return {std::make_unique<SpooledSupply>(std::move(frames)), kept};
}

TEST(FrameSupplies, EachReadsOnlyAsFarAsTheFramesAskedFor) {
  for (const auto& make : {Sequential, Spooled}) {
    Made made = make(6);
    EXPECT_TRUE(made.supply->Has(2));
    EXPECT_EQ(made.frames->produced(), 3);
    EXPECT_EQ(made.supply->frames_found(), 3);
    EXPECT_FALSE(made.supply->Has(6));
    EXPECT_EQ(made.supply->frames_found(), 6);
    EXPECT_EQ(ErrorOf(*made.supply, 6), "the video has no frame 6");
  }
}

TEST(FrameSupplies, TheWindowServesTheLastFewFramesInStreamOrder) {
  Made made = Sequential(6);
  ExpectFrame(*made.supply, 0);
  ExpectFrame(*made.supply, 1);
  ExpectFrame(*made.supply, 2);
  ExpectFrame(*made.supply, 1);
  EXPECT_EQ(made.frames->produced(), 3);
  EXPECT_EQ(ErrorOf(*made.supply, 0),
            "frame 0 was asked for after the video had passed it; --order reads any order");
}

TEST(FrameSupplies, TheSpoolServesAnyOrder) {
  Made made = Spooled(6);
  for (const int n : {4, 1, 1, 5, 0, 4})
    ExpectFrame(*made.supply, n);
  EXPECT_EQ(made.frames->produced(), 6);
}

}  // namespace
}  // namespace tonewright
