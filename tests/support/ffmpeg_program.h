// The ffmpeg and ffprobe programs, as the tests that make clips and check
// what came out of them run them: the media library's tests and the tool's.
// Tests skip where the programs are missing.
#ifndef LEVELWISE_TESTS_SUPPORT_FFMPEG_PROGRAM_H
#define LEVELWISE_TESTS_SUPPORT_FFMPEG_PROGRAM_H

#include <string>
#include <vector>

// True when ffmpeg and ffprobe are on PATH.
bool HaveFfmpeg();

// `ffmpeg -v error -nostdin -y ARGUMENTS`; throws std::runtime_error naming
// the command when it fails.
void Ffmpeg(const std::string& arguments);
// A shell command's standard output; throws when it fails.
std::string CommandOutput(const std::string& command);

// `ffprobe` lines "key=value" for `entries` (as -show_entries takes them)
// of the streams `select` picks (as -select_streams takes them, or "").
std::string Probe(const std::string& path, const std::string& select, const std::string& entries);
// Makes `clean`, 50 frames of MPEG-2 in MPEG-TS (160x120 at 25 fps), and
// `damaged`, the same with bytes overwritten in its middle: packets a decoder
// must skip or conceal while the frames around them still decode.
void MakeDamagedClip(const std::string& clean, const std::string& damaged);
// "size, md5" of each line of `ffmpeg -f framemd5` output.
std::vector<std::string> SizesAndHashes(const std::string& framemd5);
// "size, md5" of each packet of the streams `select` picks (-map 0:SELECT),
// copied, not decoded.
std::vector<std::string> PacketHashes(const std::string& path, const std::string& select);
// The presentation times of the first video stream's packets, in seconds,
// sorted.
std::vector<std::string> VideoTimes(const std::string& path);

#endif
