/*
 * Queries the ffmpeg program's encoder list and hashes decoded frames through its framemd5 output.
 */
#include "video_clips.h"

bool HaveEncoder(const std::string& name) {
  const std::string encoders = CommandOutput("ffmpeg -hide_banner -encoders 2>/dev/null");
  // Spaces around the name stop a match inside a longer encoder name.
  return encoders.find(" " + name + " ") != std::string::npos;
}

std::vector<std::string> FrameHashes(const std::string& input, const std::string& pixel_format) {
  return SizesAndHashes(CommandOutput("ffmpeg -v fatal -nostdin " + input +
                                      " -map 0:v:0 -fps_mode passthrough -pix_fmt " + pixel_format +
                                      " -f framemd5 -"));
}
