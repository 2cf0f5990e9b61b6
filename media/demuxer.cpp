/*
 * Opens the input with FFmpeg, probes its streams and reads packets. Packets of the selected video
 * stream go to the caller, while other packets are either queued or discarded. A mutex guards the
 * queue because TakeOtherPackets may run on another thread. Once a read fails or reaches the end,
 * later reads return false without calling the library again.
 */
#include "media/demuxer.h"

#include <cerrno>
#include <utility>

#include "media/library_log.h"
#include "media/media_error.h"

namespace media {

namespace {

// Failures of the file itself rather than of its contents.
bool IsSystemError(int error) {
  // These errors mean the path itself could not be opened, so they are reported with ErrorText
  // rather than as unreadable media.
  return error == AVERROR(ENOENT) || error == AVERROR(EACCES) || error == AVERROR(EISDIR) ||
         error == AVERROR(EIO) || error == AVERROR(ENOMEM) || error == AVERROR(EPERM) ||
         error == AVERROR(ELOOP) || error == AVERROR(ENAMETOOLONG) || error == AVERROR(ENOTDIR);
}

InputContext Open(const std::string& path) {
  CaptureLibraryLog();
  ForgetLibraryError();
  AVFormatContext* opened = nullptr;
  const int error = avformat_open_input(&opened, path.c_str(), nullptr, nullptr);
  if (error < 0) {
    if (IsSystemError(error)) throw MediaError("cannot open " + path + ": " + ErrorText(error));
    throw MediaError(path + ": not a media file the FFmpeg libraries can read (" + Reason(error) +
                     ")");
  }
  // The context is wrapped only after a successful open, so a failure in find_stream_info still
  // closes the input.
  InputContext context(opened);
  ForgetLibraryError();
  if (const int found = avformat_find_stream_info(opened, nullptr); found < 0)
    throw MediaError(path + ": cannot read its streams (" + Reason(found) + ")");
  return context;
}

}  // namespace

Demuxer::Demuxer(const std::string& path) : name_(path), context_(Open(path)) {}

bool Demuxer::Read(AVPacket* packet) {
  if (ended_) return false;
  const int error = av_read_frame(context_.get(), packet);
  if (error >= 0) return true;
  ended_ = true;
  // Only EIO and ENOMEM throw; any other error ends the input like EOF but is also counted in
  // read_failures_.
  if (error == AVERROR(EIO) || error == AVERROR(ENOMEM))
    throw MediaError("cannot read " + name_ + ": " + ErrorText(error));
  if (error != AVERROR_EOF) ++read_failures_;
  return false;
}

bool Demuxer::NextVideoPacket(AVPacket* packet) {
  while (Read(packet)) {
    if (packet->stream_index == video_stream_) {
      ++video_packets_;
      return true;
    }
    if (keep_others_) {
      PacketPtr kept = NewPacket();
      // The packet's data moves into a fresh packet, leaving the caller's packet empty for the
      // next read.
      av_packet_move_ref(kept.get(), packet);
      std::lock_guard lock(others_mutex_);
      others_.push_back(std::move(kept));
    } else {
      av_packet_unref(packet);
    }
  }
  return false;
}

std::vector<PacketPtr> Demuxer::TakeOtherPackets() {
  std::lock_guard lock(others_mutex_);
  // The queued packets are handed over and the queue is left empty in one locked step.
  return std::exchange(others_, {});
}

void Demuxer::ReadOtherPacketsToEnd(const std::function<void(AVPacket*)>& use) {
  PacketPtr packet = NewPacket();
  while (Read(packet.get())) {
    // Video-stream packets are skipped here, and every packet is unreferenced after use.
    if (packet->stream_index != video_stream_) use(packet.get());
    av_packet_unref(packet.get());
  }
}

}  // namespace media
