// The input file opened by the FFmpeg libraries, read packet by packet. The
// chosen video stream's packets go to its decoder; once a sink asks for
// them, every other stream's packets wait in a queue for the sink, which
// takes them from its own thread. Packets are read only as far as the next
// video packet, so the queue holds what lies between two frames in the file
// and memory stays bounded however long the input is.
#ifndef LEVELWISE_MEDIA_DEMUXER_H
#define LEVELWISE_MEDIA_DEMUXER_H

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "media/av_pointers.h"

namespace media {

class Demuxer {
 public:
  // Opens and probes `path` by its content; throws MediaError.
  explicit Demuxer(const std::string& path);

  AVFormatContext* context() const { return context_.get(); }
  const std::string& name() const { return name_; }
  void Select(int video_stream) { video_stream_ = video_stream; }
  int video_stream() const { return video_stream_; }

  // Reads up to the next packet of the video stream, into `packet`. False at
  // the end of the input, or where the input cannot be read further (as the
  // ffmpeg program, it ends there; read_failures() counts it). Throws
  // MediaError where the system cannot read the file.
  bool NextVideoPacket(AVPacket* packet);

  // From now on other streams' packets are kept for TakeOtherPackets.
  void KeepOtherStreams() { keep_others_ = true; }
  std::vector<PacketPtr> TakeOtherPackets();
  // The rest of the input's other-stream packets, one at a time, to `use`.
  void ReadOtherPacketsToEnd(const std::function<void(AVPacket*)>& use);

  int64_t read_failures() const { return read_failures_; }
  int64_t video_packets() const { return video_packets_; }

 private:
  // The next packet of any stream; false at the end.
  bool Read(AVPacket* packet);

  std::string name_;
  InputContext context_;
  int video_stream_ = -1;
  bool keep_others_ = false;
  bool ended_ = false;
  int64_t read_failures_ = 0;
  int64_t video_packets_ = 0;
  std::mutex others_mutex_;
  std::vector<PacketPtr> others_;
};

}  // namespace media

#endif
