// A video file written through the FFmpeg libraries to a descriptor the
// caller opened: the filter's frames encoded (libx264 at crf 18 by default
// where the container's video is H.264), and every other stream of the
// input copied packet for packet, with chapters and metadata. The video
// keeps the input's timestamps frame for frame, its frame rate, aspect
// ratio, field order, colour description, rotation, language, title and
// disposition.
//
//   media::MediaSink sink(fd, "out.mp4", source.video(), &source, settings);
//   while (source.NextFrame(frame)) { ...; sink.WriteFrame(planes, frame); }
//   sink.Finish();
//
// Everything that can be refused (the container, the encoder, its options,
// a stream the container cannot hold) is refused by the constructor before
// the first byte is written. A regular file is written with seeks (MP4 goes
// back to fill in its index); a pipe cannot seek, so MP4 and MOV are then
// written fragmented (movflags frag_keyframe+delay_moov), which players
// read, and other containers as they write to a pipe.
#ifndef LEVELWISE_MEDIA_MEDIA_SINK_H
#define LEVELWISE_MEDIA_MEDIA_SINK_H

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "media/sink_settings.h"
#include "media/video_info.h"

namespace media {

class MediaSource;

class MediaSink {
 public:
  // `fd` is written from its current offset and left open; `name` is
  // OUTPUT's name, for messages and, unless settings.container says, for
  // the container. `video` describes the frames WriteFrame gets, in
  // video.filter_format. `source`, when given, is the input whose other
  // streams, chapters and metadata are copied; it must not have given a
  // frame yet, and from now on keeps its other streams' packets for this
  // sink. Throws MediaError or UsageError.
  MediaSink(int fd, const std::string& name, const VideoInfo& video, MediaSource* source,
            const SinkSettings& settings);
  // Without Finish, whatever was written is incomplete: the caller
  // discards it. After an exception from any call, the sink can only be
  // destroyed.
  ~MediaSink();
  MediaSink(const MediaSink&) = delete;
  MediaSink& operator=(const MediaSink&) = delete;

  // What a sink copies of `source` with `settings` besides the video:
  // "stream 1 (audio, aac)", ..., "the chapters"; none when it copies
  // nothing but the file's metadata.
  static std::vector<std::string> StreamsCopied(MediaSource& source, const SinkSettings& settings);

  // Lines for the user: a conversion for the encoder, a fragmented MP4.
  const std::vector<std::string>& notices() const;
  const std::string& encoder_name() const;
  const std::string& container_name() const;

  // One frame, planes as ShapeOf gives them; its pts must follow the
  // previous frame's. Also writes the source's packets read meanwhile.
  // Throws MediaError.
  void WriteFrame(std::span<const ConstPlane> planes, const FrameInfo& frame);
  // Samples of the sound track the settings asked for, interleaved by
  // channel, from -1 to 1, following those before. Throws MediaError.
  void WriteAudio(std::span<const float> samples);
  // Flushes the encoder, copies the rest of the source's other streams
  // (reading the source: no other thread may use it meanwhile) and
  // completes the file. Throws MediaError.
  void Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace media

#endif
