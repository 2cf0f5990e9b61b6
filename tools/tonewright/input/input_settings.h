// What the command line says of INPUT, for opening it.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_INPUT_SETTINGS_H
#define LEVELWISE_TONEWRIGHT_INPUT_INPUT_SETTINGS_H

#include <optional>
#include <string>

#include "stream/stream_format.h"

namespace tonewright {

struct InputSettings {
  std::string name = "-";
  stream::StreamKind kind = stream::StreamKind::Y4m;  // --format
  // A raw BGRA stream's, which does not state them.
  std::optional<stream::FrameSize> size;
  std::optional<stream::Rate> fps;
  std::optional<int> video_stream;  // a video file's stream to correct
  bool ordered = false;             // an --order list: frames in any order
  // The largest frames a video file may have (--max-frame-size): this wide,
  // this tall and this many pixels; the media library's limit where not given.
  std::optional<stream::FrameSize> max_frame_size;
};

}  // namespace tonewright

#endif
