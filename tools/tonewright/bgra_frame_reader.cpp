/*
 * Reads a headerless BGRA stream in fixed chunks of FrameBytes. At construction it refuses a sized
 * input that is not a whole number of frames, and while reading it refuses a stream that stops
 * inside a frame. A read of zero bytes is the clean end.
 */
#include "bgra_frame_reader.h"

#include "number_text.h"
#include "tool_error.h"

namespace {

std::string NotWholeFrames(const std::string& name, int64_t size, size_t frame_bytes) {
  const auto frame = static_cast<int64_t>(frame_bytes);
  // For a 10000-byte input of 3000-byte frames, this reports 3 frames and 1000 bytes.
  return name + ": size " + Counted(size, "byte") + " is not a whole number of " +
         std::to_string(frame) + "-byte frames (" + Counted(size / frame, "frame") + " and " +
         Counted(size % frame, "byte") + ")";
}

}  // namespace

BgraFrameReader::BgraFrameReader(InputFile& input, const StreamFormat& format)
    : input_(input), format_(format) {
  const auto size = input.size();
  if (size && *size % static_cast<int64_t>(format.FrameBytes()) != 0) {
    throw ToolError(NotWholeFrames(input.name(), *size, format.FrameBytes()));
  }
}

bool BgraFrameReader::ReadNext(StoredFrame& frame) {
  // Raw frames carry no parameters, so any left from the previous frame are dropped.
  frame.parameters.clear();
  frame.bytes.resize(format_.FrameBytes());
  const size_t got = input_.Read(frame.bytes.data(), frame.bytes.size());
  if (got == 0) return false;
  if (got < frame.bytes.size()) {
    // frames_read_ grows only after a whole frame, so here it is the index of the frame the short
    // read stopped in.
    throw ToolError(input_.name() + ": the stream ends inside frame " +
                    std::to_string(frames_read_) + " (" + std::to_string(got) + " of " +
                    std::to_string(frame.bytes.size()) +
                    " bytes): a raw bgra stream must be a whole number of frames");
  }
  ++frames_read_;
  return true;
}

std::optional<int64_t> BgraFrameReader::KnownFrameCount() const {
  const auto size = input_.size();
  if (!size) return std::nullopt;
  return *size / static_cast<int64_t>(format_.FrameBytes());
}
