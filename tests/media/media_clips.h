// Clips for the media tests, made by the ffmpeg program, and what the
// library and the ffmpeg programs make of them: decoded frames, packets,
// stream descriptions. Tests skip where the programs are missing.
#ifndef LEVELWISE_TESTS_MEDIA_MEDIA_CLIPS_H
#define LEVELWISE_TESTS_MEDIA_MEDIA_CLIPS_H

#include <optional>
#include <string>
#include <vector>

#include "media/sink_settings.h"
#include "support/ffmpeg_program.h"
#include "support/scratch_folder.h"

// True when the FFmpeg libraries have the encoder.
bool HaveEncoder(const char* name);

std::string Quote(const std::string& text);

// Every frame of `path` through MediaSource, each plane after plane with no
// padding, as `ffmpeg -f rawvideo` writes them.
std::vector<std::string> LibraryFrames(const std::string& path,
                                       std::optional<int> stream = std::nullopt);
// `ffmpeg -i PATH -f rawvideo -pix_fmt FORMAT -`, cut into frames of
// `frame_bytes`.
std::vector<std::string> FfmpegFrames(const std::string& path, const std::string& pixel_format,
                                      size_t frame_bytes);

// The library from `input` to the file `output`: every frame decoded,
// copied and encoded, every other stream copied.
void PassThrough(const std::string& input, const std::string& output,
                 const media::SinkSettings& settings = {});

#endif
