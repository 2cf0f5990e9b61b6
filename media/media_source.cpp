#include "media/media_source.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>
#include <stdexcept>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "media/av_pointers.h"
#include "media/demuxer.h"
#include "media/format_conversion.h"
#include "media/library_log.h"
#include "media/media_error.h"
#include "media/plane_copy.h"
#include "media/stream_description.h"

namespace media {

namespace {

bool IsCoverPicture(const AVStream& stream) {
  return stream.disposition & AV_DISPOSITION_ATTACHED_PIC;
}

std::string KindName(AVMediaType type) {
  const char* name = av_get_media_type_string(type);
  return name ? name : "of unknown kind";
}

int ChooseStream(const Demuxer& demuxer, std::optional<int> wanted) {
  const AVFormatContext& input = *demuxer.context();
  const int count = static_cast<int>(input.nb_streams);
  if (wanted) {
    if (*wanted < 0 || *wanted >= count) {
      throw MediaError(demuxer.name() + " has no stream " + std::to_string(*wanted) +
                       (count == 1 ? " (its one stream is 0)"
                                   : " (its streams are 0 to " + std::to_string(count - 1) + ")"));
    }
    const AVStream& stream = *input.streams[*wanted];
    if (stream.codecpar->codec_type != AVMEDIA_TYPE_VIDEO) {
      throw MediaError("stream " + std::to_string(*wanted) + " of " + demuxer.name() + " is " +
                       KindName(stream.codecpar->codec_type) + " (" +
                       avcodec_get_name(stream.codecpar->codec_id) + "), not video");
    }
    if (IsCoverPicture(stream)) {
      throw MediaError("stream " + std::to_string(*wanted) + " of " + demuxer.name() +
                       " is a cover picture (" + avcodec_get_name(stream.codecpar->codec_id) +
                       "), not video");
    }
    return *wanted;
  }
  int cover = -1;
  for (int i = 0; i < count; ++i) {
    const AVStream& stream = *input.streams[i];
    if (stream.codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    if (!IsCoverPicture(stream)) return i;
    if (cover < 0) cover = i;
  }
  if (cover >= 0) {
    throw MediaError(demuxer.name() + " has no video stream, only a cover picture (stream " +
                     std::to_string(cover) + ")");
  }
  throw MediaError(demuxer.name() + " has no video stream");
}

std::string CodecDescription(const AVCodecParameters& parameters) {
  std::string text = avcodec_get_name(parameters.codec_id);
  if (parameters.codec_id == AV_CODEC_ID_NONE && parameters.codec_tag != 0) {
    char tag[AV_FOURCC_MAX_STRING_SIZE] = {};
    av_fourcc_make_string(tag, parameters.codec_tag);
    text = std::string("unknown, tag ") + tag;
  }
  return text;
}

void CheckSize(const Demuxer& demuxer, const AVStream& stream, const FrameLimit& limit) {
  const int width = stream.codecpar->width;
  const int height = stream.codecpar->height;
  if (width <= limit.width && height <= limit.height && int64_t{width} * height <= limit.pixels) {
    return;
  }
  throw MediaError(demuxer.name() + ": its video is " + std::to_string(width) + "x" +
                   std::to_string(height) + ", beyond the largest frames taken (" +
                   std::to_string(limit.width) + " on a side, " + std::to_string(limit.pixels) +
                   " pixels); --max-frame-size WxH raises the limit");
}

CodecContext OpenDecoder(const Demuxer& demuxer, const AVStream& stream) {
  const AVCodecParameters& parameters = *stream.codecpar;
  const std::string which = "stream " + std::to_string(stream.index) + " of " + demuxer.name();
  const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
  if (!codec) {
    throw MediaError("no decoder for " + which + " (codec " + CodecDescription(parameters) +
                     ") in the FFmpeg libraries");
  }
  if (parameters.width <= 0 || parameters.height <= 0 || parameters.format < 0)
    throw MediaError(which + ": its frame size or pixel format is unknown");
  CodecContext decoder(avcodec_alloc_context3(codec));
  if (!decoder) throw std::bad_alloc();
  ForgetLibraryError();
  int error = avcodec_parameters_to_context(decoder.get(), &parameters);
  decoder->pkt_timebase = stream.time_base;
  // The decoder's own threads, as many as it likes, frame and slice ones.
  decoder->thread_count = 0;
  decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  if (error >= 0) error = avcodec_open2(decoder.get(), codec, nullptr);
  if (error < 0)
    throw MediaError("cannot decode " + which + " (" + codec->name + "): " + Reason(error));
  return decoder;
}

// What a stream states of its length, in its time base, from its own
// duration or (Matroska) its DURATION tag "HH:MM:SS.nnnnnnnnn"; none where
// it states nothing.
std::optional<int64_t> DeclaredEnd(const AVStream& stream) {
  const int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
  if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) return start + stream.duration;
  const AVDictionaryEntry* tag = av_dict_get(stream.metadata, "DURATION", nullptr, 0);
  int hours = 0;
  int minutes = 0;
  double seconds = 0;
  if (!tag || std::sscanf(tag->value, "%d:%d:%lf", &hours, &minutes, &seconds) != 3) {
    return std::nullopt;
  }
  const double total = hours * 3600.0 + minutes * 60.0 + seconds;
  if (total <= 0) return std::nullopt;
  return start + static_cast<int64_t>(total / av_q2d(stream.time_base));
}

// One frame period in the stream's time base, for frames that state no
// duration.
int64_t FramePeriod(const AVStream& stream) {
  const AVRational rate =
      stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) return 1;
  const int64_t period = av_rescale_q(1, av_inv_q(rate), stream.time_base);
  return period > 0 ? period : 1;
}

}  // namespace

struct MediaSource::Impl {
  explicit Impl(const std::string& path) : demuxer(path) {}

  bool Decode();
  void Prepare(FrameInfo& frame);
  void CountSkipped(int64_t interval);
  void CountCutOff();

  Demuxer demuxer;
  const AVStream* stream = nullptr;
  VideoInfo info;
  CodecContext decoder;
  PacketPtr packet = NewPacket();
  FramePtr decoded = NewFrame();
  std::optional<FormatConversion> conversion;
  const AVFrame* current = nullptr;
  bool flushed = false;
  int64_t frames = 0;
  int64_t damaged = 0;
  int64_t last_pts = 0;
  int64_t last_duration = 0;
  int64_t period = 1;
  // Frames the stream's timestamps skip over, and those its stated count or
  // length has beyond the last frame: what the file lost.
  int64_t skipped = 0;
  int64_t cut_off = 0;
  // The latest intervals between frames, by which a jump is told from a
  // variable frame rate's longer intervals.
  std::deque<int64_t> intervals;
};

MediaSource::MediaSource(const std::string& path, std::optional<int> video_stream,
                         const FrameLimit& limit)
    : impl_(std::make_unique<Impl>(path)) {
  Impl& self = *impl_;
  const int index = ChooseStream(self.demuxer, video_stream);
  self.demuxer.Select(index);
  self.stream = self.demuxer.context()->streams[index];
  CheckSize(self.demuxer, *self.stream, limit);
  self.decoder = OpenDecoder(self.demuxer, *self.stream);
  self.info = DescribeVideo(*self.demuxer.context(), *self.stream);
  self.period = FramePeriod(*self.stream);
}

MediaSource::~MediaSource() = default;

const VideoInfo& MediaSource::video() const {
  return impl_->info;
}

Demuxer& MediaSource::demuxer() {
  return impl_->demuxer;
}

int64_t MediaSource::frames_read() const {
  return impl_->frames;
}

int64_t MediaSource::damaged_packets() const {
  return impl_->damaged + impl_->demuxer.read_failures();
}

int64_t MediaSource::missing_frames() const {
  return impl_->skipped + impl_->cut_off;
}

std::string MediaSource::DamageNotice() const {
  const int64_t damaged = damaged_packets();
  const int64_t missing = missing_frames();
  if (damaged == 0 && missing == 0) return "";
  std::string notice = impl_->demuxer.name() + ": ";
  if (missing > 0) {
    const char* where = impl_->skipped == 0   ? "the file ends early"
                        : impl_->cut_off == 0 ? "the video skips over them"
                                              : "the video skips over some and the file ends early";
    notice += std::to_string(missing) + " frame" + (missing == 1 ? " is" : "s are") + " missing (" +
              where + ")" + (damaged > 0 ? "; " : "");
  }
  if (damaged > 0) {
    notice += std::to_string(damaged) + " damaged packet" + (damaged == 1 ? "" : "s") +
              " skipped or concealed, as the ffmpeg program does";
  }
  return notice;
}

// The next decoded frame into `decoded`; false at the end. A packet the
// decoder refuses is counted and passed over, as the ffmpeg program does.
bool MediaSource::Impl::Decode() {
  av_frame_unref(decoded.get());
  while (true) {
    const int received = avcodec_receive_frame(decoder.get(), decoded.get());
    if (received >= 0) return true;
    if (received == AVERROR_EOF) return false;
    if (received != AVERROR(EAGAIN)) {
      ++damaged;
      continue;
    }
    if (flushed) return false;
    if (!demuxer.NextVideoPacket(packet.get())) {
      avcodec_send_packet(decoder.get(), nullptr);
      flushed = true;
      continue;
    }
    const int sent = avcodec_send_packet(decoder.get(), packet.get());
    av_packet_unref(packet.get());
    if (sent < 0 && sent != AVERROR(EAGAIN)) ++damaged;
  }
}

// Timestamps as the ffmpeg program takes them (best effort), made to
// increase, as an encoder and a muxer need them: a frame without one follows
// its predecessor by that one's duration, and one not after its predecessor
// by one tick.
void MediaSource::Impl::Prepare(FrameInfo& frame) {
  AVFrame& f = *decoded;
  if (f.decode_error_flags || (f.flags & AV_FRAME_FLAG_CORRUPT)) ++damaged;
  frame.duration = f.pkt_duration > 0 ? f.pkt_duration : period;
  int64_t pts = f.best_effort_timestamp;
  if (frames == 0 && pts == AV_NOPTS_VALUE) pts = 0;
  if (frames > 0 && pts == AV_NOPTS_VALUE) pts = last_pts + last_duration;
  if (frames > 0 && pts <= last_pts) pts = last_pts + 1;
  if (frames > 0) CountSkipped(pts - last_pts);
  frame.pts = pts;
  frame.interlaced = f.interlaced_frame;
  frame.top_field_first = f.top_field_first;
  last_pts = pts;
  last_duration = frame.duration;
  ++frames;

  const auto format = static_cast<AVPixelFormat>(f.format);
  if (TakenAsDecoded(format, info.filter_format) && f.width == info.width &&
      f.height == info.height) {
    current = decoded.get();
    return;
  }
  if (!conversion) conversion.emplace(PixelFormatOf(info.filter_format), info.width, info.height);
  current = conversion->Convert(decoded.get(), stream->time_base);
}

bool MediaSource::NextFrame(FrameInfo& frame) {
  Impl& self = *impl_;
  self.current = nullptr;
  if (!self.Decode()) {
    self.CountCutOff();
    return false;
  }
  self.Prepare(frame);
  return true;
}

// A jump between frames of more than two and a half times their usual
// interval (the median of the latest) skips the frames that would fill it
// at that interval: a stretch of the file lost. Shorter ones are a variable
// frame rate's own.
void MediaSource::Impl::CountSkipped(int64_t interval) {
  constexpr size_t kKept = 15;
  if (intervals.size() >= 3) {
    std::vector<int64_t> sorted(intervals.begin(), intervals.end());
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<ptrdiff_t>(sorted.size() / 2),
                     sorted.end());
    const int64_t usual = std::max<int64_t>(1, sorted[sorted.size() / 2]);
    if (2 * interval > 5 * usual) {
      skipped += (interval + usual / 2) / usual - 1;
      return;
    }
  }
  intervals.push_back(interval);
  if (intervals.size() > kKept) intervals.pop_front();
}

// At the end: the frames the stream's stated count or length has beyond
// what was decoded, whole periods only. A stated count is the file's own
// account of its frames, and outweighs what the timestamps suggest.
void MediaSource::Impl::CountCutOff() {
  if (stream->nb_frames > 0) {
    const int64_t missing = std::max<int64_t>(0, stream->nb_frames - frames);
    skipped = std::min(skipped, missing);
    cut_off = missing - skipped;
    return;
  }
  const std::optional<int64_t> end = DeclaredEnd(*stream);
  const int64_t reached = frames > 0 ? last_pts + last_duration : 0;
  if (end && *end > reached) cut_off = (*end - reached) / period;
}

void MediaSource::CopyFrame(std::span<const Plane> planes) const {
  if (!impl_->current) throw std::logic_error("CopyFrame without a frame from NextFrame");
  CopyToPlanes(*impl_->current, impl_->info.filter_format, planes);
}

}  // namespace media
