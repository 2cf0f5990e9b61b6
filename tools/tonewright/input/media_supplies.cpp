/*
 * Decodes a video file's frames and serves them by number in two ways. MediaSupply decodes front
 * to back into a ring of kept_ host frames, so only the last few can be served. SpooledMediaSupply
 * appends each frame's stream-layout bytes to a spool file, indexing its offset and timing, and
 * reads a frame back into one reused host frame when asked. In both, Frame calls Has, and Has is
 * what drives decoding.
 */
#include "input/media_supplies.h"

#include <utility>

#include "media/media_error.h"
#include "shared/frame_layout.h"
#include "shared/media_planes.h"
#include "shared/tool_error.h"

namespace tonewright {

MediaFrames::MediaFrames(std::unique_ptr<media::MediaSource> source,
                         const stream::StreamFormat& format, std::string name)
    : source_(std::move(source)), format_(format), name_(std::move(name)) {}

bool MediaFrames::Decode(FrameTiming& timing) {
  media::FrameInfo info;
  try {
    if (!source_->NextFrame(info)) return false;
  } catch (const media::MediaError& error) {
    throw ToolError(error.what());
  }
  timing = {info.pts, info.duration, info.interlaced, info.top_field_first};
  return true;
}

bool MediaFrames::Next(SourceFrame& frame) {
  FrameTiming timing;
  if (!Decode(timing)) return false;
  PrepareSourceFrame(format_, frame, pieces_);
  frame.extras.timing = timing;
  if (HostHoldsWhole(format_)) {
    source_->CopyFrame(HostPlanes(frame.frame, format_));
    return true;
  }
  layout_.resize(format_.FrameBytes());
  source_->CopyFrame(StreamLayoutPlanes(layout_.data(), format_));
  ScatterBytes(layout_, pieces_);
  return true;
}

bool MediaFrames::NextBytes(std::vector<uint8_t>& bytes, FrameTiming& timing) {
  if (!Decode(timing)) return false;
  bytes.resize(format_.FrameBytes());
  source_->CopyFrame(StreamLayoutPlanes(bytes.data(), format_));
  return true;
}

// A file whose video stream gave no frame has nothing to correct; damaged
// packets are told either way.
std::string MediaFrames::Ended() const {
  const std::string damage = source_->DamageNotice();
  if (source_->frames_read() > 0) return damage;
  const media::VideoInfo& video = source_->video();
  throw ToolError(damage.empty()
                      ? name_ + ": its video stream " + std::to_string(video.stream_index) + " (" +
                            video.codec + ") holds no frame"
                      : damage + "; no frame could be decoded");
}

MediaSupply::MediaSupply(std::unique_ptr<media::MediaSource> source,
                         const stream::StreamFormat& format, const std::string& name, size_t window)
    : frames_(std::move(source), format, name), kept_(window) {}

bool MediaSupply::Has(int n) {
  while (next_ <= n && !ended_) {
    // Frame next_ lands in slot next_ % window and overwrites the frame one window back; with
    // window 4, frame 6 replaces frame 2.
    ended_ = !frames_.Next(kept_[static_cast<size_t>(next_) % kept_.size()]);
    if (!ended_) ++next_;
  }
  // next_ counts the frames decoded, so a negative n or one past the end is never had.
  return n >= 0 && n < next_;
}

const SourceFrame& MediaSupply::Frame(int n) {
  if (!Has(n)) throw ToolError("the video has no frame " + std::to_string(n));
  // Only the last window frames survive: with next_ 10 and window 4 those are frames 6-9, so
  // asking for 5 throws.
  if (n < next_ - static_cast<int>(kept_.size())) {
    throw ToolError("frame " + std::to_string(n) +
                    " was asked for after the video had passed it; --order reads any order");
  }
  return kept_[static_cast<size_t>(n) % kept_.size()];
}

SpooledMediaSupply::SpooledMediaSupply(std::unique_ptr<media::MediaSource> source,
                                       const stream::StreamFormat& format, const std::string& name)
    : frames_(std::move(source), format, name), format_(format) {}

bool SpooledMediaSupply::Has(int n) {
  // Spools frames until frame n is indexed or decoding ends; a frame already indexed decodes
  // nothing.
  while (n >= frames_found() && !ended_) {
    ended_ = !SpoolOneMore();
  }
  return n >= 0 && n < frames_found();
}

bool SpooledMediaSupply::SpoolOneMore() {
  FrameTiming timing;
  if (!frames_.NextBytes(bytes_, timing)) return false;
  // The offset is taken before Append, so it is where this frame's bytes start; each frame takes
  // FrameBytes bytes.
  index_.push_back({spool_.size(), timing});
  spool_.Append(bytes_);
  return true;
}

const SourceFrame& SpooledMediaSupply::Frame(int n) {
  if (!Has(n)) throw ToolError("the video has no frame " + std::to_string(n));
  // The writer asks for the frame the filter has just requested.
  if (n == current_number_) return current_;
  // Cleared before reading, so if the read throws, the half-filled current_ is never served later
  // under its old number.
  current_number_ = -1;
  PrepareSourceFrame(format_, current_, pieces_);
  const Place& place = index_[static_cast<size_t>(n)];
  // The spool's bytes at the frame's offset are read straight into the pieces of current_'s host
  // frame.
  spool_.ReadAt(place.offset, pieces_);
  current_.extras.timing = place.timing;
  current_number_ = n;
  return current_;
}

}  // namespace tonewright
