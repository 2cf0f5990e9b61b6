// The sample clip as a video file, as a user's footage would come: H.264 in
// MP4 with a sound track, written through the project's media library.
#ifndef LEVELWISE_SAMPLE_SAMPLE_VIDEO_H
#define LEVELWISE_SAMPLE_SAMPLE_VIDEO_H

#include <string>

// Throws std::exception (media::MediaError, std::runtime_error) naming what
// failed.
void WriteSampleVideo(const std::string& path);

#endif
