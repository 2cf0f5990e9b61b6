// What an opened INPUT gives a run, whatever its kind: what it says of its
// video as a whole, and its frames by number. Each kind of input opens into
// this record (stream_source.h: YUV4MPEG2 and raw BGRA streams;
// media_input.h: video files).
#ifndef LEVELWISE_TONEWRIGHT_INPUT_SOURCE_INPUT_H
#define LEVELWISE_TONEWRIGHT_INPUT_SOURCE_INPUT_H

#include <cstdint>
#include <memory>
#include <string>

#include "shared/source_frame.h"
#include "shared/source_video.h"
#include "shared/tool_error.h"

namespace media {
class MediaSource;
}

namespace tonewright {

// Where the source clip gets its frames from, by frame number: in stream
// order (sequential_supply.h) or any order (spooled_supply.h). Frames are
// read into host frames whose buffers come back from the host's pool once
// a frame is done with, so a long run reads into the same few buffers
// throughout.
class FrameSupply {
 public:
  virtual ~FrameSupply() = default;
  // True when the input has frame `n`, reading on as far as needed to know.
  virtual bool Has(int n) = 0;
  // Frame `n`, which Has(n) has confirmed; valid until the supply reads
  // again. Throws ToolError when it cannot be served.
  virtual const SourceFrame& Frame(int n) = 0;
  // Frames found so far: all of them once Has() has answered false.
  virtual int64_t frames_found() const = 0;
  // Once the run has its frames: a line for the user about the input (a
  // video file's damaged packets), or "". Throws ToolError when the input
  // gave no frame at all where it should have.
  virtual std::string Ended() const = 0;
};

// What a supply throws for a frame past the end of the input, which messages
// call `noun`.
inline ToolError NoSuchFrame(const char* noun, int n) {
  return ToolError(std::string("the ") + noun + " has no frame " + std::to_string(n));
}

struct SourceInput {
  SourceVideo video;
  // Serves the frames in any order when the run has an --order list, else
  // in stream order; it owns whatever it reads the input with.
  std::unique_ptr<FrameSupply> supply;
  // A video file's source, owned by the supply, whose other streams a video
  // file OUTPUT copies; null for a stream.
  media::MediaSource* video_file = nullptr;
};

}  // namespace tonewright

#endif
