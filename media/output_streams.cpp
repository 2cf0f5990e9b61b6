/*
 * Builds the output container's streams, either from an opened encoder or as copies of input
 * streams, and copies the file's metadata and chapters. AddVideoStream and AddEncodedStream take
 * codec parameters and time base from the encoder. AddCopiedStream clones an input stream's
 * parameters, timing, disposition, metadata and side data, then adjusts its codec tag and block
 * size for the output muxer. CheckContainerHolds lets a caller refuse a stream, with a
 * --drop-streams hint, before adding it. Check turns only ENOMEM into std::bad_alloc and passes
 * over other error codes.
 */
#include "media/output_streams.h"

#include <strings.h>

#include <cstring>
#include <new>

extern "C" {
#include <libavformat/version.h>
}

#include "media/media_error.h"

namespace media {

namespace {

// avformat_new_stream appends the stream to output and numbers it; null means allocation failed.
AVStream& NewStream(AVFormatContext& output) {
  AVStream* stream = avformat_new_stream(&output, nullptr);
  if (!stream) throw std::bad_alloc();
  return *stream;
}

// Only ENOMEM throws; any other negative code returns without effect.
void Check(int error) {
  if (error == AVERROR(ENOMEM)) throw std::bad_alloc();
}

// The test ignores case and only looks at the prefix, so mkvmerge's language-suffixed "BPS-eng"
// matches "BPS" as well.
bool StartsWith(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// Tags about the input's encoding (its encoder, and the statistics mkvmerge
// writes: BPS, NUMBER_OF_FRAMES, ...) would be wrong for the new one.
bool DescribesOldEncoding(const std::string& key) {
  return strcasecmp(key.c_str(), "encoder") == 0 || StartsWith(key, "BPS") ||
         StartsWith(key, "DURATION") || StartsWith(key, "NUMBER_OF_") ||
         StartsWith(key, "_STATISTICS_");
}

// Names that av_disposition_from_string does not know give a negative value and are skipped;
// {"default", "forced"} ORs both flags together.
int DispositionOf(const std::vector<std::string>& names) {
  int disposition = 0;
  for (const std::string& name : names) {
    const int flag = av_disposition_from_string(name.c_str());
    if (flag > 0) disposition |= flag;
  }
  return disposition;
}

// Each entry is allocated on the output with the input's type and size, then filled byte for byte.
void CopySideData(const AVStream& input, AVStream& output) {
  for (int i = 0; i < input.nb_side_data; ++i) {
    const AVPacketSideData& side = input.side_data[i];
    uint8_t* data = av_stream_new_side_data(&output, side.type, side.size);
    if (!data) throw std::bad_alloc();
    std::memcpy(data, side.data, side.size);
  }
}

// The words for audio, subtitle, data and attachment are the ones ParseDropKinds accepts, so the
// hint in CheckContainerHolds can be typed back as given. Video is replaced by "all" there.
const char* KindWord(StreamKind kind) {
  switch (kind) {
    case StreamKind::Audio:
      return "audio";
    case StreamKind::Subtitle:
      return "subtitle";
    case StreamKind::Data:
      return "data";
    case StreamKind::Attachment:
      return "attachment";
    case StreamKind::Video:
      return "video";
  }
  // Reached only for a value outside the enumerators.
  return "data";
}

// A data stream of no codec FFmpeg knows goes by its tag, as ffprobe shows
// it: "tmcd" for a timecode track.
std::string CodecName(const AVStream& stream) {
  const AVCodecParameters& parameters = *stream.codecpar;
  // The tag is used only when FFmpeg has no codec id and the tag is nonzero; otherwise
  // avcodec_get_name gives the name.
  if (parameters.codec_id != AV_CODEC_ID_NONE || parameters.codec_tag == 0)
    return avcodec_get_name(parameters.codec_id);
  char tag[AV_FOURCC_MAX_STRING_SIZE] = {};
  av_fourcc_make_string(tag, parameters.codec_tag);
  return tag;
}

// The codec tag as the ffmpeg program keeps it for a copied stream: where
// the container has no tag table, or gives the tag the same codec, or has
// no tag of its own for the codec.
unsigned KeptCodecTag(const AVOutputFormat& container, const AVCodecParameters& parameters) {
  // A container with no tag table keeps the input's tag. So does one that maps the tag to the same
  // codec, or one that has no tag of its own for the codec. Otherwise 0 lets the muxer choose its
  // own tag.
  if (!container.codec_tag) return parameters.codec_tag;
  if (av_codec_get_id(container.codec_tag, parameters.codec_tag) == parameters.codec_id)
    return parameters.codec_tag;
  unsigned own_tag = 0;
  if (!av_codec_get_tag2(container.codec_tag, parameters.codec_id, &own_tag))
    return parameters.codec_tag;
  return 0;
}

}  // namespace

StreamKind KindOf(const AVStream& stream) {
  // Any type other than the four named, unknown included, counts as Data.
  switch (stream.codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
      return StreamKind::Video;
    case AVMEDIA_TYPE_AUDIO:
      return StreamKind::Audio;
    case AVMEDIA_TYPE_SUBTITLE:
      return StreamKind::Subtitle;
    case AVMEDIA_TYPE_ATTACHMENT:
      return StreamKind::Attachment;
    default:
      return StreamKind::Data;
  }
}

bool ContainerTakes(const AVOutputFormat& container, AVCodecID codec) {
  // avformat_query_codec answers 1, 0, or a negative value when it cannot tell. Only 0 counts as a
  // refusal, so an undecided container lets the stream through.
  return avformat_query_codec(&container, codec, FF_COMPLIANCE_UNOFFICIAL) != 0;
}

AVStream& AddVideoStream(AVFormatContext& output, const AVCodecContext& encoder,
                         const VideoInfo& video) {
  AVStream& stream = NewStream(output);
  Check(avcodec_parameters_from_context(stream.codecpar, &encoder));
  stream.time_base = encoder.time_base;
  // A frame rate is written only when both numerator and denominator are positive; otherwise the
  // stream keeps its default.
  if (video.avg_frame_rate.num > 0 && video.avg_frame_rate.den > 0)
    stream.avg_frame_rate = {video.avg_frame_rate.num, video.avg_frame_rate.den};
  if (video.r_frame_rate.num > 0 && video.r_frame_rate.den > 0)
    stream.r_frame_rate = {video.r_frame_rate.num, video.r_frame_rate.den};
  stream.sample_aspect_ratio = encoder.sample_aspect_ratio;
  for (const auto& [key, value] : video.tags) {
    if (!DescribesOldEncoding(key)) av_dict_set(&stream.metadata, key.c_str(), value.c_str(), 0);
  }
  // The input's own "encoder" tag was filtered out above, so this one names the libavcodec build
  // and the encoder actually used.
  av_dict_set(&stream.metadata, "encoder",
              (std::string(LIBAVCODEC_IDENT) + " " + encoder.codec->name).c_str(), 0);
  stream.disposition = DispositionOf(video.disposition);
  if (video.display_matrix) {
    uint8_t* data =
        av_stream_new_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof *video.display_matrix);
    if (!data) throw std::bad_alloc();
    std::memcpy(data, video.display_matrix->data(), sizeof *video.display_matrix);
  }
  return stream;
}

namespace {

bool HoldsVideoAlone(const AVOutputFormat& container) {
  // A muxer with no default audio or subtitle codec is taken to hold video alone.
  return container.audio_codec == AV_CODEC_ID_NONE && container.subtitle_codec == AV_CODEC_ID_NONE;
}

// As the ffmpeg program copies them: a container of the video alone (raw
// video, a picture sequence, a bare bitstream) takes no other stream, whose
// packets would be mixed into the video's; attachments (a subtitle's fonts)
// go into Matroska, and a QuickTime timecode track into QuickTime.
bool ContainerHolds(const AVOutputFormat& container, const AVStream& stream) {
  // This check comes first, so a video-only container refuses even attachments and timecode
  // tracks.
  if (HoldsVideoAlone(container)) return false;
  const std::string name = container.name;
  if (KindOf(stream) == StreamKind::Attachment) return name == "matroska";
  // A timecode track is matched by its tag because its codec id can be NONE, which ContainerTakes
  // could not judge.
  if (stream.codecpar->codec_tag == MKTAG('t', 'm', 'c', 'd')) return name == "mov";
  return ContainerTakes(container, stream.codecpar->codec_id);
}

}  // namespace

AVStream& AddEncodedStream(AVFormatContext& output, const AVCodecContext& encoder) {
  // Unlike AddVideoStream, this sets no metadata, disposition or frame rate.
  AVStream& stream = NewStream(output);
  Check(avcodec_parameters_from_context(stream.codecpar, &encoder));
  stream.time_base = encoder.time_base;
  return stream;
}

void CheckContainerHolds(const AVOutputFormat& container, const AVStream& stream,
                         const std::string& input_name) {
  if (ContainerHolds(container, stream)) return;
  const StreamKind kind = KindOf(stream);
  const std::string what = "stream " + std::to_string(stream.index) + " of " + input_name + " (" +
                           StreamDescription(stream) + ")";
  if (HoldsVideoAlone(container)) {
    throw MediaError(std::string("the ") + container.name +
                     " container holds the video alone, not " + what +
                     "; --drop-streams all leaves the other streams out");
  }
  // A refused Video stream (another angle, a cover picture) can only be left out with "all", since
  // ParseDropKinds has no "video" word.
  const char* drop = kind == StreamKind::Video ? "all" : KindWord(kind);
  throw MediaError(what + " cannot go into the " + container.name + " container; --drop-streams " +
                   drop + " leaves such streams out");
}

AVStream& AddCopiedStream(AVFormatContext& output, const AVStream& input) {
  AVStream& stream = NewStream(output);
  Check(avcodec_parameters_copy(stream.codecpar, input.codecpar));
  AVCodecParameters& parameters = *stream.codecpar;
  // Needs output.oformat set, since the kept tag depends on the container's tag table.
  parameters.codec_tag = KeptCodecTag(*output.oformat, *input.codecpar);
  // As the ffmpeg program does for copied MP3 and AC-3: a block size the
  // demuxer guessed would make some muxers write constant-size packets.
  if ((parameters.codec_id == AV_CODEC_ID_MP3 &&
       (parameters.block_align == 1 || parameters.block_align == 1152 ||
        parameters.block_align == 576)) ||
      parameters.codec_id == AV_CODEC_ID_AC3)
    parameters.block_align = 0;
  // The time base is a starting value; writing the header may still change it.
  stream.time_base = input.time_base;
  stream.avg_frame_rate = input.avg_frame_rate;
  stream.r_frame_rate = input.r_frame_rate;
  stream.sample_aspect_ratio = input.sample_aspect_ratio;
  stream.disposition = input.disposition;
  Check(av_dict_copy(&stream.metadata, input.metadata, 0));
  CopySideData(input, stream);
  return stream;
}

std::string StreamDescription(const AVStream& stream) {
  return std::string(KindWord(KindOf(stream))) + ", " + CodecName(stream);
}

void CopyChaptersAndMetadata(const AVFormatContext& input, bool chapters, AVFormatContext& output) {
  Check(av_dict_copy(&output.metadata, input.metadata, 0));
  // Set after the copy, so it replaces the input's own "encoder" entry.
  av_dict_set(&output.metadata, "encoder", LIBAVFORMAT_IDENT, 0);
  if (!chapters || input.nb_chapters == 0) return;
  // The array is sized for every input chapter. nb_chapters grows only as each chapter is stored,
  // so a throw partway leaves a count that matches the entries actually filled.
  output.chapters = static_cast<AVChapter**>(av_calloc(input.nb_chapters, sizeof(AVChapter*)));
  if (!output.chapters) throw std::bad_alloc();
  for (unsigned i = 0; i < input.nb_chapters; ++i) {
    const AVChapter& from = *input.chapters[i];
    auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    if (!chapter) throw std::bad_alloc();
    output.chapters[output.nb_chapters++] = chapter;
    chapter->id = from.id;
    chapter->time_base = from.time_base;
    chapter->start = from.start;
    chapter->end = from.end;
    Check(av_dict_copy(&chapter->metadata, from.metadata, 0));
  }
}

}  // namespace media
