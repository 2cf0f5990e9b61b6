/*
 * Tells from libavformat alone whether a path's content opens as demuxable input, and whether a
 * name's extension maps to a muxer.
 */
#include "media/file_kinds.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include "media/av_pointers.h"
#include "media/library_log.h"

namespace media {

bool IsMediaFile(const std::string& path) {
  CaptureLibraryLog();
  AVFormatContext* opened = nullptr;
  // Opening successfully is the whole test; the context is held only so the opened input is owned
  // until return.
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return false;
  const InputContext context(opened);
  return true;
}

bool NamesContainer(const std::string& name) {
  return av_guess_format(nullptr, name.c_str(), nullptr) != nullptr;
}

}  // namespace media
