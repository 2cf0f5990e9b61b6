// Frames written as a video file through FFmpeg's libraries: encoded into
// the container OUTPUT's name (or --container) tells, by --video-codec with
// its --video-option settings, every other stream of a video file INPUT
// copied packet for packet (media/media_sink.h). The file is of use only
// whole, so OUTPUT is opened with KeepPartial::No.
#ifndef LEVELWISE_TONEWRIGHT_OUTPUT_MEDIA_FRAME_WRITER_H
#define LEVELWISE_TONEWRIGHT_OUTPUT_MEDIA_FRAME_WRITER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/media_sink.h"
#include "media/sink_settings.h"
#include "output/frame_writer.h"
#include "shared/source_video.h"
#include "stream/output_file.h"
#include "stream/scatter_io.h"
#include "stream/stream_format.h"

namespace tonewright {

class MediaFrameWriter final : public FrameWriter {
 public:
  // Refuses, before any frame, what cannot be written with `settings`: the
  // container, the encoder, its options (UsageError for a key it does not
  // have), a stream the container cannot hold (ToolError). With `ordered`
  // (an --order list) the frames are written one frame period apart and the
  // video alone. `video_file` is a video file INPUT, whose other streams are
  // copied, or null for a stream INPUT.
  MediaFrameWriter(stream::OutputFile& file, const SourceVideo& source,
                   media::MediaSource* video_file, const media::SinkSettings& settings,
                   bool ordered);

  // Lines for the user: a conversion for the encoder, and the like.
  const std::vector<std::string>& notices() const { return sink_->notices(); }

  // The sink has written the file's header when it was made.
  void WriteHeader() override {}
  void WriteFrame(const PVideoFrame& frame, const FrameExtras& extras) override;
  void WriteEnd() override;

 private:
  stream::StreamFormat format_;
  std::unique_ptr<media::MediaSink> sink_;
  // Frames written one period apart from 0, for an --order list or a stream
  // INPUT, whose frames have no timestamps of their own.
  bool renumber_;
  int64_t period_ = 1;
  int64_t written_ = 0;
  std::vector<uint8_t> layout_;  // a frame the host frame does not hold whole
  std::vector<stream::ConstByteSpan> pieces_;
};

}  // namespace tonewright

#endif
