// The frames of a video file, by frame number, decoded in presentation
// order: kept a few at a time for the stream order, or spooled for an
// --order list that may ask for any frame at any time, as a pipe's are. A
// frame's pixels are decoded straight into a host frame where it holds them
// all (media_planes.h).
#ifndef LEVELWISE_TONEWRIGHT_INPUT_MEDIA_SUPPLIES_H
#define LEVELWISE_TONEWRIGHT_INPUT_MEDIA_SUPPLIES_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/source_input.h"
#include "input/spool_file.h"
#include "media/media_source.h"
#include "stream/stream_format.h"

namespace tonewright {

// The decoding both supplies share; library errors become ToolErrors.
class MediaFrames {
 public:
  // `name` is INPUT's, for messages.
  MediaFrames(std::unique_ptr<media::MediaSource> source, const stream::StreamFormat& format,
              std::string name);

  // The next frame into `frame` (a new host frame from the pool); false at
  // the end.
  bool Next(SourceFrame& frame);
  // The next frame's bytes in stream layout, then its timing; false at the
  // end.
  bool NextBytes(std::vector<uint8_t>& bytes, FrameTiming& timing);
  // The damaged packets' line, or "": see FrameSupply::Ended.
  std::string Ended() const;

 private:
  bool Decode(FrameTiming& timing);

  std::unique_ptr<media::MediaSource> source_;
  stream::StreamFormat format_;
  std::string name_;
  std::vector<uint8_t> layout_;  // a frame the host frame cannot hold whole
  std::vector<stream::ByteSpan> pieces_;
};

// Frames for the stream order: decoded once, front to back, keeping only the
// last few, so memory stays bounded however long the file.
class MediaSupply final : public FrameSupply {
 public:
  MediaSupply(std::unique_ptr<media::MediaSource> source, const stream::StreamFormat& format,
              const std::string& name, size_t window = 4);
  bool Has(int n) override;
  const SourceFrame& Frame(int n) override;
  int64_t frames_found() const override { return next_; }
  std::string Ended() const override { return frames_.Ended(); }

 private:
  MediaFrames frames_;
  std::vector<SourceFrame> kept_;  // frame k in kept_[k % window]
  int next_ = 0;
  bool ended_ = false;
};

// Frames in any order: decoded in presentation order as far as the frames
// asked for, each kept in a spool file, and read back from it when asked
// for.
class SpooledMediaSupply final : public FrameSupply {
 public:
  SpooledMediaSupply(std::unique_ptr<media::MediaSource> source, const stream::StreamFormat& format,
                     const std::string& name);
  bool Has(int n) override;
  const SourceFrame& Frame(int n) override;
  int64_t frames_found() const override { return static_cast<int64_t>(index_.size()); }
  std::string Ended() const override { return frames_.Ended(); }

 private:
  struct Place {
    int64_t offset;
    FrameTiming timing;
  };

  bool SpoolOneMore();

  MediaFrames frames_;
  stream::StreamFormat format_;
  SpoolFile spool_;
  std::vector<Place> index_;
  bool ended_ = false;
  std::vector<uint8_t> bytes_;
  SourceFrame current_;
  int current_number_ = -1;
  std::vector<stream::ByteSpan> pieces_;
};

}  // namespace tonewright

#endif
