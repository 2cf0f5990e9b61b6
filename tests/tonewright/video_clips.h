// Video files for the tool's tests, made by the ffmpeg program, and what the
// ffmpeg programs read back from them: frames, packets, timestamps, stream
// tags. Tests skip where the programs are missing.
#ifndef LEVELWISE_TESTS_TONEWRIGHT_VIDEO_CLIPS_H
#define LEVELWISE_TESTS_TONEWRIGHT_VIDEO_CLIPS_H

#include <string>
#include <vector>

#include "support/ffmpeg_program.h"

// True when the ffmpeg program has the encoder, and so the libraries.
bool HaveEncoder(const std::string& name);

// Each frame of the first video stream that `input` (ffmpeg's input options
// and -i) gives, in `pixel_format`, as decoded with no frame repeated or
// dropped: "size, md5" per frame.
std::vector<std::string> FrameHashes(const std::string& input, const std::string& pixel_format);

#endif
