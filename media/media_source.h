// A video file read through the FFmpeg libraries: any file they open, told
// by its content. One video stream is decoded, frames in presentation order,
// each with its own timestamp, so a variable frame rate survives. Frames
// reach the caller in the filter's layouts: 4:2:0 8-bit (yuv420p, yuvj420p)
// byte for byte as decoded, RGB formats as BGRA and every other format as
// 4:2:0 8-bit, converted as `ffmpeg -i INPUT -pix_fmt bgra` (or yuv420p)
// converts (VideoInfo::conversion names it).
//
//   media::MediaSource source("in.mp4");
//   media::FrameInfo frame;
//   while (source.NextFrame(frame)) source.CopyFrame(planes);
//
// A damaged packet in the middle is handled as the ffmpeg program handles
// it: the decoder skips or conceals it and goes on; damaged_packets() counts
// such packets. Errors are MediaError, one line each.
#ifndef LEVELWISE_MEDIA_MEDIA_SOURCE_H
#define LEVELWISE_MEDIA_MEDIA_SOURCE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "media/video_info.h"

namespace media {

class Demuxer;

// The largest frames a source takes. A file's header states the size, and
// a damaged or hostile one can state any: frames beyond these would be
// decoded, held and encoded in gigabytes. 8K UHD (7680x4320) fits.
struct FrameLimit {
  int width = 16384;
  int height = 16384;
  int64_t pixels = int64_t{1} << 25;
};

class MediaSource {
 public:
  // Opens `path` and its first video stream (cover pictures aside), or the
  // stream `video_stream` as ffprobe numbers them. Throws MediaError: not a
  // media file, no video stream, no such stream, a stream that is not
  // video or is a cover picture, no decoder for it, frames beyond `limit`.
  explicit MediaSource(const std::string& path, std::optional<int> video_stream = std::nullopt,
                       const FrameLimit& limit = {});
  ~MediaSource();
  MediaSource(const MediaSource&) = delete;
  MediaSource& operator=(const MediaSource&) = delete;

  const VideoInfo& video() const;

  // Decodes the next frame; false at the end of the stream. Throws
  // MediaError where the file cannot be read or a frame cannot be converted.
  bool NextFrame(FrameInfo& frame);
  // The frame NextFrame decoded, into the caller's planes, each plane as
  // ShapeOf(video().filter_format, width, height, plane) says.
  void CopyFrame(std::span<const Plane> planes) const;

  int64_t frames_read() const;
  // Packets the decoder refused or decoded with damage, and reads that
  // ended the input early.
  int64_t damaged_packets() const;
  // Frames the file lost, once NextFrame has returned false: those its
  // timestamps skip over, and those its stated frame count or length has
  // beyond the last one decoded.
  int64_t missing_frames() const;
  // "INPUT: 62 frames are missing (the file ends early)", "INPUT: 3 damaged
  // packets skipped or concealed, as the ffmpeg program does", both in one
  // line, or "" when nothing was lost.
  std::string DamageNotice() const;

 private:
  friend class MediaSink;
  Demuxer& demuxer();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace media

#endif
