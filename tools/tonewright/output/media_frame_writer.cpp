#include "output/media_frame_writer.h"

#include <algorithm>

#include "media/media_error.h"
#include "media/media_source.h"
#include "shared/frame_layout.h"
#include "shared/media_planes.h"
#include "shared/tool_error.h"

namespace tonewright {

namespace {

// A stream INPUT's video as the sink takes it: one tick per frame.
media::VideoInfo StreamVideo(const SourceVideo& source) {
  media::VideoInfo video;
  video.width = source.format.size.width;
  video.height = source.format.size.height;
  video.filter_format = source.format.kind == stream::StreamKind::Bgra
                            ? media::FilterFormat::Bgra
                            : media::FilterFormat::Yuv420;
  const media::Rational rate = {static_cast<int>(source.format.rate.numerator),
                                static_cast<int>(source.format.rate.denominator)};
  video.time_base = {rate.den, rate.num};
  video.avg_frame_rate = video.r_frame_rate = rate;
  video.field_order = source.top_field_first ? "tt" : "unknown";
  if (source.limited_range) video.colour.range = "tv";
  return video;
}

// One frame period in the video's time base, at least one tick.
int64_t FramePeriod(const media::VideoInfo& video) {
  const media::Rational rate =
      video.avg_frame_rate.num > 0 ? video.avg_frame_rate : video.r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0 || video.time_base.num <= 0) return 1;
  const double ticks = static_cast<double>(video.time_base.den) * rate.den /
                       (static_cast<double>(video.time_base.num) * rate.num);
  return std::max<int64_t>(1, static_cast<int64_t>(ticks + 0.5));
}

}  // namespace

MediaFrameWriter::MediaFrameWriter(stream::OutputFile& file, const SourceVideo& source,
                                   media::MediaSource* video_file,
                                   const media::SinkSettings& settings, bool ordered)
    : format_(source.format), renumber_(ordered || !video_file) {
  const media::VideoInfo video = video_file ? video_file->video() : StreamVideo(source);
  period_ = FramePeriod(video);
  // Reordered frames do not line up with the other streams any more.
  media::MediaSource* copied = ordered ? nullptr : video_file;
  try {
    sink_ =
        std::make_unique<media::MediaSink>(file.descriptor(), file.name(), video, copied, settings);
  } catch (const media::UsageError& error) {
    throw UsageError(error.what());
  } catch (const media::MediaError& error) {
    throw ToolError(error.what());
  }
}

void MediaFrameWriter::WriteFrame(const PVideoFrame& frame, const FrameExtras& extras) {
  media::FrameInfo info{extras.timing.pts, extras.timing.duration, extras.timing.interlaced,
                        extras.timing.top_field_first};
  if (renumber_) {
    info.pts = written_ * period_;
    info.duration = period_;
  }
  std::vector<media::ConstPlane> planes;
  if (HostHoldsWhole(format_)) {
    planes = HostConstPlanes(frame, format_);
  } else {
    ListOutputPieces(frame, extras.edge, format_, pieces_);
    layout_.resize(format_.FrameBytes());
    GatherBytes(pieces_, layout_);
    planes = StreamLayoutConstPlanes(layout_.data(), format_);
  }
  try {
    sink_->WriteFrame(planes, info);
  } catch (const media::MediaError& error) {
    throw ToolError(error.what());
  }
  ++written_;
}

void MediaFrameWriter::WriteEnd() {
  try {
    sink_->Finish();
  } catch (const media::MediaError& error) {
    throw ToolError(error.what());
  }
}

}  // namespace tonewright
