// The output file's streams: the encoded video, described as the input's
// video was, and copies of the input's other streams, chapters and
// metadata, each checked against what the container can hold before
// anything is written.
#ifndef LEVELWISE_MEDIA_OUTPUT_STREAMS_H
#define LEVELWISE_MEDIA_OUTPUT_STREAMS_H

#include <string>

#include "media/av_pointers.h"
#include "media/sink_settings.h"
#include "media/video_info.h"

namespace media {

StreamKind KindOf(const AVStream& stream);

// False where the container has no way to store the codec. Matroska also
// takes video and audio it has no name for, in the old Windows wrappings, as
// the ffmpeg program writes them; a container that cannot tell leaves it to
// its muxer's own checks.
bool ContainerTakes(const AVOutputFormat& container, AVCodecID codec);

// The video stream for an opened encoder, with `video`'s frame rate, aspect
// ratio, rotation, metadata (less what described the old encoding) and
// disposition.
AVStream& AddVideoStream(AVFormatContext& output, const AVCodecContext& encoder,
                         const VideoInfo& video);

// A stream for another opened encoder (a sound track of the caller's own).
AVStream& AddEncodedStream(AVFormatContext& output, const AVCodecContext& encoder);

// Throws MediaError, naming the stream and its codec, when the output's
// container cannot hold `stream` of the input `input_name`.
void CheckContainerHolds(const AVOutputFormat& container, const AVStream& stream,
                         const std::string& input_name);
// A stream whose packets are copied as they are, with the input stream's
// parameters, metadata, disposition and side data.
AVStream& AddCopiedStream(AVFormatContext& output, const AVStream& input);

// The input's chapters (where `chapters`) and file metadata; the writing
// software is named anew, as the ffmpeg program names it.
void CopyChaptersAndMetadata(const AVFormatContext& input, bool chapters, AVFormatContext& output);

// "audio, aac": a stream's kind and codec (a data stream of no codec FFmpeg
// knows by its tag, "data, tmcd").
std::string StreamDescription(const AVStream& stream);

}  // namespace media

#endif
