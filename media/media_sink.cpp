/*
 * Drives one output file. The constructor runs Impl::Open, which chooses the muxer, wires the
 * caller's descriptor in as custom I/O and builds the encoders and streams, then StartWriting,
 * which writes the header. output_index maps input stream numbers to output ones. Every packet,
 * whether from the video encoder, the audio encoder or copied from the demuxer, ends in Mux, which
 * keeps each stream's decoding timestamps increasing before interleaving. WriteFrame copies the
 * caller's planes into a pooled frame after passing on copied packets read so far; Finish drains
 * everything before the trailer.
 */
#include "media/media_sink.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

extern "C" {
#include <libavutil/opt.h>
}

#include "media/audio_encoder.h"
#include "media/av_pointers.h"
#include "media/demuxer.h"
#include "media/fd_output.h"
#include "media/frame_pool.h"
#include "media/library_log.h"
#include "media/media_error.h"
#include "media/media_source.h"
#include "media/output_streams.h"
#include "media/plane_copy.h"
#include "media/stream_description.h"
#include "media/video_encoder.h"

namespace media {

namespace {

// MP4 and its relatives on a pipe: the index goes into fragments as the
// file is written, since there is no going back to write it at the end. The
// header waits for the first fragment (one group of pictures), so that it
// can state where each stream starts.
constexpr const char* kFragmentedMp4 = "+frag_keyframe+delay_moov+default_base_moof";

// An explicit container wins over the output name; e.g. "mkv" is no muxer name, so the first
// lookup fails and "output.mkv" finds the Matroska muxer.
const AVOutputFormat& ChooseContainer(const std::string& wanted, const std::string& name) {
  const AVOutputFormat* container = nullptr;
  if (!wanted.empty()) {
    // A muxer's name ("matroska"), or failing that a file name extension
    // ("mkv"), as users know containers by either.
    container = av_guess_format(wanted.c_str(), nullptr, nullptr);
    if (!container) container = av_guess_format(nullptr, ("output." + wanted).c_str(), nullptr);
    if (!container) {
      throw MediaError("unknown container " + wanted +
                       " (`ffmpeg -muxers` lists those the FFmpeg libraries write)");
    }
  } else {
    container = av_guess_format(nullptr, name.c_str(), nullptr);
    if (!container) {
      throw MediaError("cannot tell the container from the name " + name +
                       "; name it (--container mp4, matroska, ...)");
    }
  }
  // An AVFMT_NOFILE muxer needs no AVIOContext, so the descriptor set as pb would go unused.
  if (container->flags & AVFMT_NOFILE) {
    throw MediaError(std::string("the ") + container->name +
                     " container writes files of its own, not one OUTPUT");
  }
  // A muxer whose default video codec is none is refused, since this sink writes a video stream in
  // every case.
  if (container->video_codec == AV_CODEC_ID_NONE)
    throw MediaError(std::string("the ") + container->name + " container holds no video");
  return *container;
}

bool Dropped(const SinkSettings& settings, StreamKind kind) {
  return std::find(settings.drop.begin(), settings.drop.end(), kind) != settings.drop.end();
}

// MP4's chapter titles and pictures, which the demuxer shows as streams of
// their own, stream copy aside: they come through as chapters, and the
// muxer makes such tracks anew.
bool IsChapterTrack(const AVStream& stream) {
  return stream.discard == AVDISCARD_ALL || (stream.disposition & AV_DISPOSITION_TIMED_THUMBNAILS);
}

// Any muxer with a private movflags option counts as the MP4 family; both the rotation notice and
// fragmenting depend on this test.
bool IsMp4Family(const AVFormatContext& output) {
  return output.priv_data && av_opt_find(output.priv_data, "movflags", nullptr, 0, 0) != nullptr;
}

// "90 degrees", "-45.5 degrees", as ffprobe prints the rotation.
std::string RotationText(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%g degrees", degrees);
  return text;
}

}  // namespace

// Members are built in declaration order, so output exists before context points pb at it, and
// context is destroyed before output.
struct MediaSink::Impl {
  Impl(int fd, const std::string& output_name, const VideoInfo& video_info, Demuxer* input)
      : name(output_name), output(fd), video(video_info), demuxer(input) {}
  // StartWriting normally frees muxer_options; this covers a throw before that.
  ~Impl() { av_dict_free(&muxer_options); }

  void Open(const SinkSettings& settings);
  void AddStreams(const SinkSettings& settings);
  void StartWriting();
  void WriteEncoded(AVPacket* packet);
  void WriteAudio(AVPacket* packet);
  void WriteCopied(AVPacket* packet);
  void WriteCopiedSoFar();
  void Mux(AVPacket* packet);
  [[noreturn]] void CannotWrite(int error) const;

  std::string name;
  FdOutput output;
  VideoInfo video;
  Demuxer* demuxer;
  std::string container;
  OutputContext context;
  std::optional<VideoEncoder> encoder;
  std::optional<AudioEncoder> audio;
  std::optional<FramePool> pool;
  int video_index = -1;
  int audio_index = -1;
  std::vector<int> output_index;  // for each input stream; -1: left out
  std::vector<int64_t> last_dts;  // for each output stream
  std::vector<std::string> notices;
  AVDictionary* muxer_options = nullptr;
  bool any_frame = false;
  int64_t last_pts = 0;
  bool finished = false;
  bool copies = false;  // any of the input's other streams
};

void MediaSink::Impl::Open(const SinkSettings& settings) {
  const AVOutputFormat& format = ChooseContainer(settings.container, name);
  container = format.name;
  AVFormatContext* made = nullptr;
  if (avformat_alloc_output_context2(&made, &format, nullptr, nullptr) < 0 || !made)
    throw std::bad_alloc();
  context.reset(made);
  // The muxer writes through FdOutput's AVIOContext; AVFMT_FLAG_CUSTOM_IO tells libavformat that
  // the caller owns pb.
  context->pb = output.context();
  context->flags |= AVFMT_FLAG_CUSTOM_IO;
  // The encoder must exist before AddStreams, which reads encoder->context() to describe the video
  // stream; its notices start the list later checks append to.
  encoder.emplace(format, video, settings);
  notices = encoder->notices();
  AddStreams(settings);
  // FFmpeg 5.1's muxers store a rotation in the QuickTime family alone.
  if (video.rotation != 0 && !IsMp4Family(*context)) {
    notices.push_back("the " + container + " container cannot store the video's rotation (" +
                      RotationText(video.rotation) +
                      "): the picture is written as decoded, unrotated; an mp4 or mov OUTPUT "
                      "keeps it");
  }
  // On a pipe an MP4-family file cannot go back to write its index, so the fragmenting flags go
  // into muxer_options for StartWriting.
  if (!output.seekable() && IsMp4Family(*context)) {
    av_dict_set(&muxer_options, "movflags", kFragmentedMp4, 0);
    notices.push_back(name + " cannot seek: writing a fragmented " + container +
                      " (movflags frag_keyframe+delay_moov)");
  }
  pool.emplace(PixelFormatOf(video.filter_format), video.width, video.height);
}

void MediaSink::Impl::AddStreams(const SinkSettings& settings) {
  if (settings.audio_channels > 0) {
    audio.emplace(*context->oformat, settings.audio_sample_rate, settings.audio_channels);
  }
  // Without a source the output is the video stream and, if asked for, the audio one, in that
  // order.
  if (!demuxer) {
    video_index = AddVideoStream(*context, encoder->context(), video).index;
    if (audio) audio_index = AddEncodedStream(*context, audio->context()).index;
    return;
  }
  const AVFormatContext& input = *demuxer->context();
  // Every input stream starts out left out; the video stream and the kept ones get output numbers
  // in input order, with chapter tracks and dropped kinds skipped.
  output_index.assign(input.nb_streams, -1);
  for (unsigned i = 0; i < input.nb_streams; ++i) {
    const AVStream& stream = *input.streams[i];
    if (static_cast<int>(i) == demuxer->video_stream()) {
      video_index = output_index[i] = AddVideoStream(*context, encoder->context(), video).index;
      continue;
    }
    if (IsChapterTrack(stream) || Dropped(settings, KindOf(stream))) continue;
    // Runs before the header, so a stream the container cannot hold fails construction.
    CheckContainerHolds(*context->oformat, stream, demuxer->name());
    output_index[i] = AddCopiedStream(*context, stream).index;
  }
  if (audio) audio_index = AddEncodedStream(*context, audio->context()).index;
  CopyChaptersAndMetadata(input, settings.chapters, *context);
}

void MediaSink::Impl::StartWriting() {
  ForgetLibraryError();
  // Checks every stream against the container without writing a byte.
  int error = avformat_init_output(context.get(), &muxer_options);
  // Options the muxer did not consume are discarded with the rest.
  av_dict_free(&muxer_options);
  if (error < 0) {
    throw MediaError("cannot write " + name + " as " + container + ": " + Reason(error));
  }
  error = avformat_write_header(context.get(), nullptr);
  if (error < 0) CannotWrite(error);
  // AV_NOPTS_VALUE marks a stream with no packet yet, so Mux passes each stream's first packet
  // unchanged.
  last_dts.assign(context->nb_streams, AV_NOPTS_VALUE);
  // The video stream takes one mapped entry, so more than one means at least one copied stream;
  // without a demuxer the vector is empty.
  copies = std::count_if(output_index.begin(), output_index.end(),
                         [](int index) { return index >= 0; }) > 1;
  if (copies) demuxer->KeepOtherStreams();
}

void MediaSink::Impl::CannotWrite(int error) const {
  // A system error recorded by FdOutput is preferred to the library's code as the explanation.
  const std::string& system = output.write_failure();
  throw MediaError("cannot write " + name + ": " + (system.empty() ? Reason(error) : system));
}

// Decoding timestamps as a muxer needs them, as the ffmpeg program mends
// them: increasing within each stream, and no presentation before decoding.
void MediaSink::Impl::Mux(AVPacket* packet) {
  int64_t& last = last_dts[packet->stream_index];
  if (packet->dts != AV_NOPTS_VALUE && last != AV_NOPTS_VALUE) {
    // Strict containers need each dts above the last, others allow equal ones: after dts 100, a
    // packet with dts 98 and pts 99 becomes dts 101, pts 101 when strict, and dts 100, pts 100
    // otherwise.
    const int64_t least = last + !(context->oformat->flags & AVFMT_TS_NONSTRICT);
    if (packet->dts < least) {
      if (packet->pts != AV_NOPTS_VALUE) packet->pts = std::max(packet->pts, least);
      packet->dts = least;
    }
  }
  if (packet->dts != AV_NOPTS_VALUE) last = packet->dts;
  ForgetLibraryError();
  if (const int error = av_interleaved_write_frame(context.get(), packet); error < 0)
    CannotWrite(error);
}

void MediaSink::Impl::WriteEncoded(AVPacket* packet) {
  packet->stream_index = video_index;
  // The muxer may set the stream's time base when writing the header, so it is read from the
  // stream, not assumed equal to the encoder's.
  av_packet_rescale_ts(packet, encoder->context().time_base,
                       context->streams[video_index]->time_base);
  Mux(packet);
}

void MediaSink::Impl::WriteAudio(AVPacket* packet) {
  packet->stream_index = audio_index;
  av_packet_rescale_ts(packet, audio->context().time_base,
                       context->streams[audio_index]->time_base);
  Mux(packet);
}

void MediaSink::Impl::WriteCopied(AVPacket* packet) {
  const int index = output_index[packet->stream_index];
  // Packets of streams left out, chapter tracks included, are discarded here.
  if (index < 0) return;
  const AVStream& from = *demuxer->context()->streams[packet->stream_index];
  av_packet_rescale_ts(packet, from.time_base, context->streams[index]->time_base);
  packet->stream_index = index;
  // The byte position refers to the input file and means nothing in the output.
  packet->pos = -1;
  Mux(packet);
}

void MediaSink::Impl::WriteCopiedSoFar() {
  if (!demuxer) return;
  for (PacketPtr& packet : demuxer->TakeOtherPackets())
    WriteCopied(packet.get());
}

std::vector<std::string> MediaSink::StreamsCopied(MediaSource& source,
                                                  const SinkSettings& settings) {
  // Applies the same selection as AddStreams, excluding the video stream, chapter tracks and
  // dropped kinds, so the copy can be described without building a sink.
  const AVFormatContext& input = *source.demuxer().context();
  std::vector<std::string> copied;
  for (unsigned i = 0; i < input.nb_streams; ++i) {
    const AVStream& stream = *input.streams[i];
    if (static_cast<int>(i) == source.demuxer().video_stream() || IsChapterTrack(stream) ||
        Dropped(settings, KindOf(stream))) {
      continue;
    }
    copied.push_back("stream " + std::to_string(i) + " (" + StreamDescription(stream) + ")");
  }
  if (settings.chapters && input.nb_chapters > 0) copied.push_back("the chapters");
  return copied;
}

MediaSink::MediaSink(int fd, const std::string& name, const VideoInfo& video, MediaSource* source,
                     const SinkSettings& settings) {
  // Packets of other streams read before this sink existed would not have been kept for it.
  if (source && source->frames_read() > 0)
    throw std::logic_error("a sink copying a source's streams must exist before its first frame");
  CaptureLibraryLog();
  impl_ = std::make_unique<Impl>(fd, name, video, source ? &source->demuxer() : nullptr);
  impl_->Open(settings);
  impl_->StartWriting();
}

MediaSink::~MediaSink() = default;

const std::vector<std::string>& MediaSink::notices() const {
  return impl_->notices;
}

const std::string& MediaSink::encoder_name() const {
  return impl_->encoder->name();
}

const std::string& MediaSink::container_name() const {
  return impl_->container;
}

void MediaSink::WriteFrame(std::span<const ConstPlane> planes, const FrameInfo& frame) {
  Impl& self = *impl_;
  if (self.finished) throw std::logic_error("WriteFrame after Finish");
  // Equal timestamps are refused too; the first frame may have any pts.
  if (self.any_frame && frame.pts <= self.last_pts) {
    throw std::invalid_argument("frame timestamps must increase: " + std::to_string(frame.pts) +
                                " after " + std::to_string(self.last_pts));
  }
  self.any_frame = true;
  self.last_pts = frame.pts;
  FramePtr picture = self.pool->Take();
  CopyFromPlanes(planes, self.video.filter_format, *picture);
  picture->pts = frame.pts;
  picture->pkt_duration = frame.duration;
  picture->interlaced_frame = frame.interlaced;
  picture->top_field_first = frame.top_field_first;
  if (self.video.sample_aspect_ratio.num > 0)
    picture->sample_aspect_ratio = {self.video.sample_aspect_ratio.num,
                                    self.video.sample_aspect_ratio.den};
  // Copied packets read while the source produced this frame go to the muxer before this frame's
  // video packets.
  self.WriteCopiedSoFar();
  self.encoder->Encode(*picture, [&self](AVPacket* packet) { self.WriteEncoded(packet); });
}

void MediaSink::WriteAudio(std::span<const float> samples) {
  Impl& self = *impl_;
  if (!self.audio) throw std::logic_error("WriteAudio on a sink without a sound track");
  self.audio->Encode(samples, [&self](AVPacket* packet) { self.WriteAudio(packet); });
}

void MediaSink::Finish() {
  Impl& self = *impl_;
  if (self.finished) return;
  // Both encoders are drained, then the rest of the input is copied, and only then is the trailer
  // written.
  self.encoder->Flush([&self](AVPacket* packet) { self.WriteEncoded(packet); });
  if (self.audio) self.audio->Flush([&self](AVPacket* packet) { self.WriteAudio(packet); });
  if (self.copies) {
    self.WriteCopiedSoFar();
    self.demuxer->ReadOtherPacketsToEnd([&self](AVPacket* packet) { self.WriteCopied(packet); });
  }
  ForgetLibraryError();
  if (const int error = av_write_trailer(self.context.get()); error < 0) self.CannotWrite(error);
  // A write failing while the last buffered bytes go out shows in pb->error, checked after the
  // flush.
  avio_flush(self.context->pb);
  if (self.context->pb->error < 0) self.CannotWrite(self.context->pb->error);
  // Set only after every step succeeded, so a repeated Finish returns at once and WriteFrame is
  // refused.
  self.finished = true;
}

}  // namespace media
