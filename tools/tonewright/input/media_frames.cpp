/*
 * Decodes a video file's frames one at a time and delivers each either into a host frame or to a
 * caller's sink as stream-layout bytes. Decode moves the source on and fills the timing, and the
 * copy that follows in Next or NextBytes takes that same frame's pixels, so Decode must run first.
 * Ended is asked once frames run out.
 */
#include "input/media_frames.h"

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
    // False when the source has no frame left; a library failure becomes a ToolError carrying the
    // library's message.
    if (!source_->NextFrame(info)) return false;
  } catch (const media::MediaError& error) {
    throw ToolError(error.what());
  }
  timing = {info.pts, info.duration, info.interlaced, info.top_field_first};
  return true;
}

bool MediaFrames::Next(SourceFrame& frame) {
  if (!Decode(frame.extras.timing)) return false;
  // Where the host frame holds every plane whole, the pixels go straight into it; otherwise they
  // are decoded into layout_ and scattered into the pieces PrepareSourceFrame laid out.
  if (HostHoldsWhole(format_)) {
    RenewSourceFrame(format_, frame);
    source_->CopyFrame(HostPlanes(frame.frame, format_));
    return true;
  }
  PrepareSourceFrame(format_, frame, pieces_);
  layout_.resize(format_.FrameBytes());
  source_->CopyFrame(StreamLayoutPlanes(layout_.data(), format_));
  ScatterBytes(layout_, pieces_);
  return true;
}

bool MediaFrames::NextBytes(FrameExtras& extras,
                            const std::function<void(stream::ConstByteSpan)>& sink) {
  if (!Decode(extras.timing)) return false;
  layout_.resize(format_.FrameBytes());
  source_->CopyFrame(StreamLayoutPlanes(layout_.data(), format_));
  sink(layout_);
  return true;
}

// A file whose video stream gave no frame has nothing to correct; damaged
// packets are told either way.
std::string MediaFrames::Ended() const {
  const std::string damage = source_->DamageNotice();
  // Once any frame was read the stream was not empty, so only the damage line, possibly empty, is
  // returned.
  if (source_->frames_read() > 0) return damage;
  const media::VideoInfo& video = source_->video();
  throw ToolError(damage.empty()
                      ? name_ + ": its video stream " + std::to_string(video.stream_index) + " (" +
                            video.codec + ") holds no frame"
                      : damage + "; no frame could be decoded");
}

}  // namespace tonewright
