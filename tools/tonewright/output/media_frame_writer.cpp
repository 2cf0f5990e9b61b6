#include "output/media_frame_writer.h"

#include <algorithm>

#include "media/media_error.h"
#include "media/media_source.h"
#include "media/media_sink.h"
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
  video.filter_format = FilterFormatOf(source.format);
  const media::Rational rate = {static_cast<int>(source.format.rate.numerator),
                                static_cast<int>(source.format.rate.denominator)};
  video.time_base = {rate.den, rate.num};
  video.avg_frame_rate = video.r_frame_rate = rate;
  video.field_order = source.top_field_first ? "tt" : "unknown";
  if (source.format.kind == stream::StreamKind::Y4m)
    video.colour.range = source.limited_range ? "tv" : "pc";
  return video;
}

// YUV that said nothing of its range is written as the limited range it was
// taken for. Encoders state a range only beside a colour description (x264
// and x265 write neither otherwise), so a description the input lacked is
// the one players take for its size: BT.709 from 720 lines up, BT.601
// below.
void SayColour(const SourceVideo& source, media::VideoInfo& video) {
  if (!source.range_untagged) return;
  video.colour.range = "tv";
  const bool hd = video.height >= 720;
  const auto fill = [](std::string& tag, const char* value) {
    if (tag == "unknown") tag = value;
  };
  fill(video.colour.matrix, hd ? "bt709" : "smpte170m");
  fill(video.colour.primaries, hd ? "bt709" : "smpte170m");
  fill(video.colour.transfer, hd ? "bt709" : "smpte170m");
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

bool DropsAll(const media::SinkSettings& settings) {
  using media::StreamKind;
  for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio, StreamKind::Subtitle,
                                StreamKind::Data, StreamKind::Attachment}) {
    if (std::find(settings.drop.begin(), settings.drop.end(), kind) == settings.drop.end())
      return false;
  }
  return true;
}

// Reordered frames no longer line up with the input's other streams and
// chapters, so an --order list writes the video alone (with the file's
// metadata), and refuses to unless the command line asked for that.
media::SinkSettings OrderedSettings(media::MediaSource& video_file,
                                    const media::SinkSettings& settings) {
  media::SinkSettings ordered = settings;
  ordered.chapters = !DropsAll(settings);
  const std::vector<std::string> lost = media::MediaSink::StreamsCopied(video_file, ordered);
  if (!lost.empty()) {
    std::string listed;
    for (const std::string& item : lost)
      listed += (listed.empty() ? "" : ", ") + item;
    throw UsageError("--order reorders the video, so the input's " + listed +
                     " would no longer line up with it; --drop-streams all writes the video alone");
  }
  ordered.chapters = false;
  return ordered;
}

MediaFrameWriter::MediaFrameWriter(stream::OutputFile& file, const SourceVideo& source,
                                   media::MediaSource* video_file,
                                   const media::SinkSettings& settings, bool ordered)
    : format_(source.format), renumber_(ordered || !video_file) {
  media::VideoInfo video = video_file ? video_file->video() : StreamVideo(source);
  video.filter_format = FilterFormatOf(source.format);
  SayColour(source, video);
  period_ = FramePeriod(video);
  try {
    const media::SinkSettings kept =
        ordered && video_file ? OrderedSettings(*video_file, settings) : settings;
    sink_ =
        std::make_unique<media::MediaSink>(file.descriptor(), file.name(), video, video_file, kept);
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
