// Clips for the media tests, made by the ffmpeg program, and what the
// library and the ffmpeg programs make of them: decoded frames, packets,
// stream descriptions. Tests skip where the programs are missing.
#ifndef LEVELWISE_TESTS_MEDIA_MEDIA_CLIPS_H
#define LEVELWISE_TESTS_MEDIA_MEDIA_CLIPS_H

#include <optional>
#include <string>
#include <vector>

#include "media/sink_settings.h"
#include "support/scratch_folder.h"

// True when ffmpeg and ffprobe are on PATH.
bool HaveFfmpeg();
// True when the FFmpeg libraries have the encoder.
bool HaveEncoder(const char* name);

std::string Quote(const std::string& text);
// `ffmpeg -v error -nostdin -y ARGUMENTS`; throws std::runtime_error naming
// the command when it fails.
void Ffmpeg(const std::string& arguments);
// A shell command's standard output; throws when it fails.
std::string Output(const std::string& command);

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

// `ffprobe` lines "key=value" for `entries` (as -show_entries takes them)
// of the streams `select` picks (as -select_streams takes them, or "").
std::string Probe(const std::string& path, const std::string& select, const std::string& entries);
// Each packet of the streams `select` picks: size and MD5 of its bytes, one
// line each, from `ffmpeg -f framemd5` with the packets copied.
std::vector<std::string> PacketHashes(const std::string& path, const std::string& select);
// The presentation times of the packets of the first video stream, sorted.
std::vector<std::string> VideoTimes(const std::string& path);

#endif
