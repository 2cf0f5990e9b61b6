#include "media/video_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include "media/console_capture.h"
#include "media/library_log.h"
#include "media/media_error.h"
#include "media/output_streams.h"
#include "media/stream_description.h"

// libx265 loses one block of its own in every encoder it opens (the ffmpeg
// program shows the same under valgrind); a leak check of a program that
// encodes HEVC is told to pass over it, without a word on standard error,
// which is the program's own.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEVELWISE_LEAK_CHECKED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(LEVELWISE_LEAK_CHECKED)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libx265.so\n";
}
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace media {

namespace {

constexpr const char* kDefaultH264Encoder = "libx264";

// Without a choice, the output's video keeps the input's codec: its
// encoders, first found first, each at a quality near libx264's crf 18
// (x265's scale runs about five higher for the same picture; VP9's and
// AV1's constant-quality modes want no bit rate beside the crf).
struct CodecDefault {
  AVCodecID input;
  std::vector<const char*> encoders;
  std::vector<std::pair<const char*, const char*>> quality;
};

const std::vector<CodecDefault>& CodecDefaults() {
  static const std::vector<CodecDefault> defaults = {
      {AV_CODEC_ID_H264, {"libx264"}, {{"crf", "18"}}},
      {AV_CODEC_ID_HEVC, {"libx265"}, {{"crf", "22"}}},
      {AV_CODEC_ID_VP9, {"libvpx-vp9"}, {{"crf", "24"}, {"b", "0"}}},
      {AV_CODEC_ID_AV1, {"libsvtav1", "libaom-av1"}, {{"crf", "24"}, {"b", "0"}}},
      {AV_CODEC_ID_PRORES, {"prores_ks"}, {}},
      {AV_CODEC_ID_FFV1, {"ffv1"}, {}},
  };
  return defaults;
}

const CodecDefault* DefaultFor(AVCodecID input) {
  for (const CodecDefault& codec_default : CodecDefaults()) {
    if (codec_default.input == input) return &codec_default;
  }
  return nullptr;
}

// The encoder of the input's codec, where there is one and the container
// holds its video.
const AVCodec* FollowInput(const AVOutputFormat& container, const std::string& input_codec) {
  const AVCodecDescriptor* input = avcodec_descriptor_get_by_name(input_codec.c_str());
  const CodecDefault* codec_default = input ? DefaultFor(input->id) : nullptr;
  if (!codec_default || !ContainerTakes(container, input->id)) return nullptr;
  for (const char* name : codec_default->encoders) {
    if (const AVCodec* codec = avcodec_find_encoder_by_name(name)) return codec;
  }
  return nullptr;
}

const AVCodec* ChooseCodec(const AVOutputFormat& container, const std::string& wanted,
                           const std::string& input_codec) {
  if (!wanted.empty()) {
    const AVCodec* codec = avcodec_find_encoder_by_name(wanted.c_str());
    if (!codec) {
      throw MediaError("unknown video encoder " + wanted +
                       " (`ffmpeg -encoders` lists those the FFmpeg libraries have)");
    }
    if (codec->type != AVMEDIA_TYPE_VIDEO) throw MediaError(wanted + " is not a video encoder");
    return codec;
  }
  if (const AVCodec* codec = FollowInput(container, input_codec)) return codec;
  if (container.video_codec == AV_CODEC_ID_H264) {
    if (const AVCodec* x264 = avcodec_find_encoder_by_name(kDefaultH264Encoder)) return x264;
  }
  const AVCodec* codec = avcodec_find_encoder(container.video_codec);
  if (!codec) {
    throw MediaError(std::string("no encoder for the ") + container.name +
                     " container's video codec " + avcodec_get_name(container.video_codec) +
                     "; choose one");
  }
  return codec;
}

bool Has(const AVPixelFormat* formats, AVPixelFormat format) {
  for (const AVPixelFormat* f = formats; f && *f != AV_PIX_FMT_NONE; ++f) {
    if (*f == format) return true;
  }
  return false;
}

// The filter's format where the encoder takes it. BGRA otherwise goes to
// 4:2:0 where the encoder takes that: an RGB encoding in 4:4:4 is exact, but
// many players refuse it. Else FFmpeg's closest format, as the ffmpeg
// program chooses it, keeping an alpha channel only where the input had one.
AVPixelFormat EncoderFormat(const AVCodec& codec, AVPixelFormat filter_format,
                            const std::string& input_format) {
  if (!codec.pix_fmts || Has(codec.pix_fmts, filter_format)) return filter_format;
  if (filter_format == AV_PIX_FMT_BGRA && Has(codec.pix_fmts, AV_PIX_FMT_YUV420P))
    return AV_PIX_FMT_YUV420P;
  const AVPixFmtDescriptor* input = av_pix_fmt_desc_get(av_get_pix_fmt(input_format.c_str()));
  const bool alpha =
      filter_format == AV_PIX_FMT_BGRA && input && (input->flags & AV_PIX_FMT_FLAG_ALPHA);
  return avcodec_find_best_pix_fmt_of_list(codec.pix_fmts, filter_format, alpha, nullptr);
}

bool IsRgb(AVPixelFormat format) {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
  return descriptor && (descriptor->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL));
}

template <typename Enum>
Enum FromName(int (*lookup)(const char*), const std::string& name, Enum otherwise) {
  const int value = lookup(name.c_str());
  return value < 0 ? otherwise : static_cast<Enum>(value);
}

AVFieldOrder FieldOrderFromName(const std::string& name) {
  if (name == "progressive") return AV_FIELD_PROGRESSIVE;
  if (name == "tt") return AV_FIELD_TT;
  if (name == "bb") return AV_FIELD_BB;
  if (name == "tb") return AV_FIELD_TB;
  if (name == "bt") return AV_FIELD_BT;
  return AV_FIELD_UNKNOWN;
}

// The colour description in a frame's fields.
void SetColour(const ColourTags& colour, AVFrame& frame) {
  frame.color_range = FromName(av_color_range_from_name, colour.range, AVCOL_RANGE_UNSPECIFIED);
  frame.colorspace = FromName(av_color_space_from_name, colour.matrix, AVCOL_SPC_UNSPECIFIED);
  frame.color_primaries =
      FromName(av_color_primaries_from_name, colour.primaries, AVCOL_PRI_UNSPECIFIED);
  frame.color_trc = FromName(av_color_transfer_from_name, colour.transfer, AVCOL_TRC_UNSPECIFIED);
  frame.chroma_location =
      FromName(av_chroma_location_from_name, colour.chroma_location, AVCHROMA_LOC_UNSPECIFIED);
}

void CopyColour(const AVFrame& from, AVFrame& to) {
  to.color_range = from.color_range;
  to.colorspace = from.colorspace;
  to.color_primaries = from.color_primaries;
  to.color_trc = from.color_trc;
  to.chroma_location = from.chroma_location;
}

// The video's colour description for the encoder; where its format crosses
// between RGB and YUV, what the conversion makes: swscale's BT.601 limited
// range from RGB, full-range RGB from YUV.
void SetColour(const AVFrame& colour, AVPixelFormat filter_format, AVCodecContext& context) {
  context.color_range = colour.color_range;
  context.colorspace = colour.colorspace;
  context.color_primaries = colour.color_primaries;
  context.color_trc = colour.color_trc;
  context.chroma_sample_location = colour.chroma_location;
  if (IsRgb(filter_format) && !IsRgb(context.pix_fmt)) {
    context.colorspace = AVCOL_SPC_SMPTE170M;
    context.color_range = AVCOL_RANGE_MPEG;
  } else if (!IsRgb(filter_format) && IsRgb(context.pix_fmt)) {
    context.colorspace = AVCOL_SPC_RGB;
    context.color_range = AVCOL_RANGE_JPEG;
    context.chroma_sample_location = AVCHROMA_LOC_UNSPECIFIED;
  }
}

void SetEncoderColour(const AVCodecContext& context, AVFrame& frame) {
  frame.color_range = context.color_range;
  frame.colorspace = context.colorspace;
  frame.color_primaries = context.color_primaries;
  frame.color_trc = context.color_trc;
  frame.chroma_location = context.chroma_sample_location;
}

AVRational Valid(Rational value) {
  return value.num > 0 && value.den > 0 ? AVRational{value.num, value.den} : AVRational{0, 1};
}

AVRational FrameRateOf(const VideoInfo& video) {
  const AVRational average = Valid(video.avg_frame_rate);
  return average.num > 0 ? average : Valid(video.r_frame_rate);
}

AVRational TimeBaseOf(const VideoInfo& video) {
  const AVRational time_base = Valid(video.time_base);
  if (time_base.num > 0) return time_base;
  const AVRational rate = FrameRateOf(video);
  return rate.num > 0 ? av_inv_q(rate) : AVRational{1, 25};
}

void SetOption(AVCodecContext& context, const std::string& encoder, const std::string& key,
               const std::string& value) {
  if (!av_opt_find(&context, key.c_str(), nullptr, AV_OPT_FLAG_ENCODING_PARAM,
                   AV_OPT_SEARCH_CHILDREN)) {
    throw UsageError("the encoder " + encoder + " has no option " + key +
                     " (`ffmpeg -h encoder=" + encoder + "` lists them)");
  }
  const int error = av_opt_set(&context, key.c_str(), value.c_str(), AV_OPT_SEARCH_CHILDREN);
  if (error < 0) {
    throw UsageError("the encoder " + encoder + " does not take " + key + "=" + value + ": " +
                     ErrorText(error));
  }
}

// An encoder's own "key=value:key=value" settings (x264-params,
// x265-params, svtav1-params) name one of its rate controls.
bool NamesRateControl(const std::string& settings) {
  size_t start = 0;
  while (start <= settings.size()) {
    const size_t end = std::min(settings.find(':', start), settings.size());
    const std::string setting = settings.substr(start, end - start);
    const std::string key = setting.substr(0, setting.find('='));
    if (key == "crf" || key == "qp" || key == "bitrate" || key == "tbr") return true;
    start = end + 1;
  }
  return false;
}

bool IsParamsKey(const std::string& key) {
  return key == "x264-params" || key == "x264opts" || key == "x265-params" ||
         key == "svtav1-params";
}

// The default quality applies unless the caller chose a rate control.
bool ChoosesRateControl(const std::vector<std::pair<std::string, std::string>>& options) {
  return std::any_of(options.begin(), options.end(), [](const auto& option) {
    const auto& [key, value] = option;
    if (key == "crf" || key == "qp" || key == "b" || key == "q") return true;
    return IsParamsKey(key) && NamesRateControl(value);
  });
}

// x265 writes its own lines to the console: its settings and statistics at
// every run. It keeps to its warnings and errors (errors alone when quiet),
// in the caller's x265-params too, unless those set a log level themselves.
std::vector<std::pair<std::string, std::string>> WithQuietX265(
    std::vector<std::pair<std::string, std::string>> options, bool quiet) {
  const std::string level = std::string("log-level=") + (quiet ? "error" : "warning");
  for (auto& [key, value] : options) {
    if (key != "x265-params") continue;
    if (value.find("log-level") == std::string::npos) value += (value.empty() ? "" : ":") + level;
    return options;
  }
  options.insert(options.begin(), {"x265-params", level});
  return options;
}

CodecContext Configure(const AVCodec& codec, const AVOutputFormat& container,
                       const VideoInfo& video, const AVFrame& colour, const SinkSettings& settings,
                       AVRational time_base) {
  CodecContext context(avcodec_alloc_context3(&codec));
  if (!context) throw std::bad_alloc();
  AVCodecContext& c = *context;
  const AVPixelFormat filter_format = PixelFormatOf(video.filter_format);
  c.width = video.width;
  c.height = video.height;
  c.pix_fmt = EncoderFormat(codec, filter_format, video.pixel_format);
  c.time_base = time_base;
  c.framerate = FrameRateOf(video);
  c.sample_aspect_ratio = Valid(video.sample_aspect_ratio);
  c.field_order = FieldOrderFromName(video.field_order);
  SetColour(colour, filter_format, c);
  // The encoder's own threads, as many as it likes, as the ffmpeg program
  // asks for them.
  c.thread_count = 0;
  if (container.flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const CodecDefault* codec_default = DefaultFor(codec.id);
  const bool default_quality =
      codec_default &&
      std::any_of(codec_default->encoders.begin(), codec_default->encoders.end(),
                  [&](const char* name) { return std::strcmp(codec.name, name) == 0; });
  if (default_quality && !ChoosesRateControl(settings.video_options)) {
    for (const auto& [key, value] : codec_default->quality)
      SetOption(c, codec.name, key, value);
  }
  std::vector<std::pair<std::string, std::string>> options = settings.video_options;
  if (std::strcmp(codec.name, "libx265") == 0) options = WithQuietX265(options, settings.quiet);
  for (const auto& [key, value] : options)
    SetOption(c, codec.name, key, value);
  return context;
}

// What an encoder says on its own console lines ("x264 [error]: invalid
// preset 'fast0'") without its name and level.
std::string WithoutPrefix(const std::string& line) {
  const size_t bracket = line.find("]: ");
  if (bracket == std::string::npos || line.find('[') > bracket) return line;
  return line.substr(bracket + 3);
}

// An encoder opened, with what it said meanwhile: its warnings, in the
// libraries' log or on the console, and why it failed.
struct Opened {
  int error = 0;
  std::vector<std::string> warnings;
  std::string reason;
};

Opened Open(AVCodecContext& context, const AVCodec& codec) {
  ForgetLibraryError();
  KeepWarningsOf(&context);
  ConsoleCapture console;
  Opened opened;
  opened.error = avcodec_open2(&context, &codec, nullptr);
  const std::vector<std::string> lines = console.Lines();
  opened.warnings = TakeWarnings();
  for (const std::string& line : lines)
    opened.warnings.push_back(line);
  if (opened.error < 0) {
    opened.reason = lines.empty() ? Reason(opened.error) : WithoutPrefix(lines.back());
    opened.warnings.clear();
  }
  return opened;
}

std::string RateText(AVRational rate) {
  if (rate.num <= 0) return "";
  return " at " + std::to_string(rate.num) + (rate.den == 1 ? "" : "/" + std::to_string(rate.den)) +
         " fps";
}

}  // namespace

VideoEncoder::VideoEncoder(const AVOutputFormat& container, const VideoInfo& video,
                           const SinkSettings& settings)
    : video_time_base_(TimeBaseOf(video)), video_colour_(NewFrame()) {
  CaptureLibraryLog();
  SetColour(video.colour, *video_colour_);
  const AVCodec* codec = ChooseCodec(container, settings.video_codec, video.codec);
  name_ = codec->name;
  // SVT-AV1 writes to the console itself, as much as its SVT_LOG setting
  // says: its warnings and errors unless the user set it.
  if (name_ == "libsvtav1") setenv("SVT_LOG", settings.quiet ? "1" : "2", 0);
  if (!ContainerTakes(container, codec->id)) {
    throw MediaError(std::string("the ") + container.name + " container cannot hold " +
                     avcodec_get_name(codec->id) + " video (from the encoder " + name_ + ")");
  }
  context_ = Configure(*codec, container, video, *video_colour_, settings, video_time_base_);
  Opened opened = Open(*context_, *codec);
  // Some encoders (MPEG-4 part 2, MPEG-2) take only time bases their
  // standard can code: then frames are timed in frame periods.
  const AVRational rate = FrameRateOf(video);
  if (opened.error < 0 && rate.num > 0 && av_cmp_q(av_inv_q(rate), video_time_base_) != 0) {
    CodecContext retry =
        Configure(*codec, container, video, *video_colour_, settings, av_inv_q(rate));
    Opened again = Open(*retry, *codec);
    if (again.error >= 0) {
      context_ = std::move(retry);
      opened = again;
      notices_.push_back("the encoder " + name_ + " times frames in periods of " +
                         std::to_string(rate.den) + "/" + std::to_string(rate.num) +
                         " s: timestamps rounded to them");
    }
  }
  if (opened.error < 0) {
    RefuseOption(*codec, container, video, settings);
    throw MediaError("the encoder " + name_ + " refuses " + std::to_string(video.width) + "x" +
                     std::to_string(video.height) + " " + av_get_pix_fmt_name(context_->pix_fmt) +
                     RateText(rate) + ": " + opened.reason);
  }
  for (const std::string& warning : opened.warnings)
    notices_.push_back("the encoder " + name_ + ": " + WithoutPrefix(warning));
  const AVPixelFormat filter_format = PixelFormatOf(video.filter_format);
  if (context_->pix_fmt != filter_format) {
    conversion_.emplace(context_->pix_fmt, video.width, video.height);
    notices_.push_back(ConversionNotice(filter_format, context_->pix_fmt, "the encoder " + name_));
  }
}

// An encoder that opens without the caller's options but not with them was
// refused one of them: the first whose addition makes it fail is named, as
// a mistake on the command line is.
void VideoEncoder::RefuseOption(const AVCodec& codec, const AVOutputFormat& container,
                                const VideoInfo& video, const SinkSettings& settings) {
  SinkSettings tried = settings;
  tried.video_options.clear();
  const auto open_with_tried = [&] {
    CodecContext context =
        Configure(codec, container, video, *video_colour_, tried, video_time_base_);
    return Open(*context, codec);
  };
  if (open_with_tried().error < 0) return;
  for (const auto& [key, value] : settings.video_options) {
    tried.video_options.emplace_back(key, value);
    const Opened opened = open_with_tried();
    if (opened.error < 0) {
      throw UsageError("the encoder " + name_ + " does not take " + key + "=" + value + ": " +
                       opened.reason);
    }
  }
}

void VideoEncoder::Encode(AVFrame& frame, const PacketUse& use) {
  int64_t pts = av_rescale_q(frame.pts, video_time_base_, context_->time_base);
  if (pts <= last_pts_) pts = last_pts_ + 1;
  last_pts_ = pts;
  frame.pts = pts;
  frame.pkt_duration = av_rescale_q(frame.pkt_duration, video_time_base_, context_->time_base);
  durations_[pts] = frame.pkt_duration;
  // Encoders that drop frames would leave their durations behind.
  if (durations_.size() > 4096) durations_.erase(durations_.begin());
  CopyColour(*video_colour_, frame);
  AVFrame* given = &frame;
  if (conversion_) {
    given = conversion_->Convert(&frame, context_->time_base);
    SetEncoderColour(*context_, *given);
  }
  ForgetLibraryError();
  if (const int error = avcodec_send_frame(context_.get(), given); error < 0)
    throw MediaError("the encoder " + name_ + " failed: " + Reason(error));
  Drain(use);
}

void VideoEncoder::Flush(const PacketUse& use) {
  ForgetLibraryError();
  if (const int error = avcodec_send_frame(context_.get(), nullptr);
      error < 0 && error != AVERROR_EOF)
    throw MediaError("the encoder " + name_ + " failed: " + Reason(error));
  Drain(use);
}

void VideoEncoder::Drain(const PacketUse& use) {
  while (true) {
    const int error = avcodec_receive_packet(context_.get(), packet_.get());
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return;
    if (error < 0) throw MediaError("the encoder " + name_ + " failed: " + Reason(error));
    if (const auto known = durations_.find(packet_->pts); known != durations_.end()) {
      if (packet_->duration <= 0) packet_->duration = known->second;
      durations_.erase(known);
    }
    use(packet_.get());
    av_packet_unref(packet_.get());
  }
}

}  // namespace media
