// Video files for the tool's tests, made by the ffmpeg program, and what the
// ffmpeg programs read back from them: frames, packets, timestamps, stream
// tags. Tests skip where the programs are missing.
#ifndef LEVELWISE_TESTS_TONEWRIGHT_VIDEO_CLIPS_H
#define LEVELWISE_TESTS_TONEWRIGHT_VIDEO_CLIPS_H

#include <string>
#include <vector>

// True when ffmpeg and ffprobe are on PATH.
bool HaveFfmpeg();
// True when the ffmpeg program has the encoder, and so the libraries.
bool HaveEncoder(const std::string& name);

// `ffmpeg -v error -nostdin -y ARGUMENTS`; throws std::runtime_error naming
// the command when it fails.
void Ffmpeg(const std::string& arguments);
// A shell command's standard output; throws when it fails.
std::string CommandOutput(const std::string& command);

// Each frame of the first video stream that `input` (ffmpeg's input options
// and -i) gives, in `pixel_format`, as decoded with no frame repeated or
// dropped: "size, md5" per frame.
std::vector<std::string> FrameHashes(const std::string& input, const std::string& pixel_format);
// "size, md5" of each packet of the streams `select` picks (-map 0:SELECT).
std::vector<std::string> PacketHashes(const std::string& path, const std::string& select);
// The presentation times of the first video stream's packets, in seconds,
// sorted.
std::vector<std::string> VideoTimes(const std::string& path);
// `ffprobe` lines "key=value" for `entries` of the streams `select` picks.
std::string Probe(const std::string& path, const std::string& select, const std::string& entries);

#endif
