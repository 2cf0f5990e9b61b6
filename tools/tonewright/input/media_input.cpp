#include "input/media_input.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "input/media_frames.h"
#include "input/sequential_supply.h"
#include "input/spooled_supply.h"
#include "media/media_error.h"
#include "media/media_source.h"
#include "shared/media_planes.h"
#include "shared/tool_error.h"

namespace tonewright {

namespace {

using media::Rational;

bool Positive(const Rational& rate) {
  return rate.num > 0 && rate.den > 0;
}

// The average rate where the file states it, else the nominal one; 25 where
// it states neither.
stream::Rate RateOf(const media::VideoInfo& video) {
  const Rational rate = Positive(video.avg_frame_rate) ? video.avg_frame_rate
                        : Positive(video.r_frame_rate) ? video.r_frame_rate
                                                       : Rational{25, 1};
  return {static_cast<unsigned>(rate.num), static_cast<unsigned>(rate.den)};
}

std::optional<int64_t> FramesStated(const media::VideoInfo& video, const stream::Rate& rate) {
  if (video.frame_count && *video.frame_count > 0) return video.frame_count;
  if (!video.duration_seconds || *video.duration_seconds <= 0) return std::nullopt;
  return std::llround(*video.duration_seconds * rate.numerator / rate.denominator);
}

// How YUV4MPEG2 names the layout: for 8-bit 4:2:0 by its chroma siting.
std::string ChromaTag(const std::string& location, const stream::StreamFormat& format) {
  if (format.chroma != stream::Chroma::C420 || format.bits != 8)
    return "C" + stream::ColourTagValue(format.chroma, format.bits);
  if (location == "left") return "C420mpeg2";
  if (location == "topleft") return "C420paldv";
  return "C420jpeg";
}

std::string InterlacingTag(const std::string& field_order) {
  if (field_order == "tt" || field_order == "bt") return "It";
  if (field_order == "bb" || field_order == "tb") return "Ib";
  return "Ip";
}

// The header a YUV4MPEG2 OUTPUT starts with: what the file says of the
// video in the tags ffmpeg writes.
stream::Y4mHeader Y4mHeaderFor(const media::VideoInfo& video, const SourceVideo& described) {
  const stream::Rate& rate = described.format.rate;
  stream::Y4mHeader header;
  header.size = {video.width, video.height};
  header.rate = rate;
  header.top_field_first = InterlacingTag(video.field_order) == "It";
  header.tags = {"W" + std::to_string(video.width), "H" + std::to_string(video.height),
                 "F" + std::to_string(rate.numerator) + ":" + std::to_string(rate.denominator),
                 InterlacingTag(video.field_order)};
  const Rational aspect = video.sample_aspect_ratio;
  if (Positive(aspect))
    header.tags.push_back("A" + std::to_string(aspect.num) + ":" + std::to_string(aspect.den));
  header.tags.push_back(ChromaTag(video.colour.chroma_location, described.format));
  header.tags.push_back(described.limited_range ? "XCOLORRANGE=LIMITED" : "XCOLORRANGE=FULL");
  return header;
}

// Limited range where the file says so, and YUV or grey that says nothing,
// which players show as limited range; full range where it says so (a
// JPEG-style pixel format says so too), and RGB.
void DescribeRange(const media::VideoInfo& video, SourceVideo& described) {
  const bool rgb = described.format.kind != stream::StreamKind::Y4m;
  if (video.colour.range == "tv") {
    described.limited_range = true;
    described.limited_range_tag = "color_range=tv";
    return;
  }
  if (rgb || video.colour.range == "pc" || video.pixel_format.rfind("yuvj", 0) == 0) return;
  TakeUntaggedAsLimited(described);
}

media::FrameLimit FrameLimitOf(const InputSettings& settings) {
  if (!settings.max_frame_size) return {};
  const stream::FrameSize& size = *settings.max_frame_size;
  return {size.width, size.height, int64_t{size.width} * size.height};
}

SourceVideo Describe(const media::VideoInfo& video) {
  SourceVideo described;
  const stream::Rate rate = RateOf(video);
  described.format = StreamFormatOf(video.filter_format, {video.width, video.height}, rate);
  DescribeRange(video, described);
  described.top_field_first = InterlacingTag(video.field_order) == "It";
  described.frames_stated = FramesStated(video, rate);
  described.conversion = video.conversion;
  if (described.format.kind == stream::StreamKind::Y4m)
    described.y4m_header = Y4mHeaderFor(video, described);
  return described;
}

}  // namespace

SourceInput OpenMediaInput(const InputSettings& settings) {
  std::unique_ptr<media::MediaSource> source;
  try {
    source = std::make_unique<media::MediaSource>(settings.name, settings.video_stream,
                                                  FrameLimitOf(settings));
  } catch (const media::MediaError& error) {
    throw ToolError(error.what());
  }
  SourceInput opened{Describe(source->video()), nullptr};
  opened.video_file = source.get();
  auto frames =
      std::make_unique<MediaFrames>(std::move(source), opened.video.format, settings.name);
  // The spool is made at once, so a folder that cannot hold it is told
  // before the run is set up, notes and all.
  if (settings.ordered) {
    opened.supply =
        std::make_unique<SpooledSupply>(std::move(frames), std::make_unique<SpoolFile>());
  } else {
    opened.supply = std::make_unique<SequentialSupply>(std::move(frames));
  }
  return opened;
}

}  // namespace tonewright
