/*
 * Reads a stream's frames in order through a FrameReader, in three ways. Next fills a host frame,
 * and NextBytes hands the bytes to a sink. SkipNext records where a frame lies in a seekable
 * input, so that ReadAt can fetch it later.
 */
#include "input/stream_frames.h"

#include <utility>

#include "shared/frame_layout.h"
#include "shared/tool_error.h"

namespace tonewright {

StreamFrames::StreamFrames(std::unique_ptr<stream::FrameReader> reader, stream::InputFile& input,
                           const stream::StreamFormat& format)
    : reader_(std::move(reader)), input_(input), format_(format) {}

bool StreamFrames::Next(SourceFrame& frame) {
  if (!reader_->NextFrame(frame.extras.parameters)) return false;
  // For a pipe's first frame, Remaining is empty and value_or gives 0, so the bytes go to
  // arriving_ before any host frame is made. From the second frame on, the host frame is laid out
  // first and filled in place.
  const bool bytes_are_there =
      reader_->frames_read() > 0 ||
      input_.Remaining().value_or(0) >= static_cast<int64_t>(format_.FrameBytes());
  if (bytes_are_there) {
    PrepareSourceFrame(format_, frame, pieces_);
    reader_->ReadFrameBytes(pieces_);
  } else {
    reader_->ReadFrameBytes(arriving_);
    PrepareSourceFrame(format_, frame, pieces_);
    ScatterBytes(arriving_, pieces_);
    // Swapping with an empty vector releases arriving_'s memory, not just its contents.
    std::vector<uint8_t>().swap(arriving_);
  }
  return true;
}

// A chunk at a time, so no frame is held in memory on its way.
bool StreamFrames::NextBytes(FrameExtras& extras,
                             const std::function<void(stream::ConstByteSpan)>& sink) {
  if (!reader_->NextFrame(extras.parameters)) return false;
  reader_->CopyFrameBytes(sink, chunk_);
  return true;
}

bool StreamFrames::SkipNext(FrameExtras& extras, int64_t& offset) {
  if (!reader_->NextFrame(extras.parameters)) return false;
  // Taken between reading the frame's header and skipping its bytes, so it marks where those bytes
  // start.
  offset = input_.Tell();
  reader_->SkipFrameBytes();
  return true;
}

void StreamFrames::ReadAt(int64_t offset, std::span<const stream::ByteSpan> pieces) {
  // Fewer bytes than a frame at an indexed offset means the file shrank after it was indexed.
  if (input_.ReadAt(offset, pieces) < format_.FrameBytes()) {
    throw ToolError(input_.name() + ": changed while being read");
  }
}

}  // namespace tonewright
