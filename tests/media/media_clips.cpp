/*
 * Helpers behind the media tests: a frame buffer packed plane after plane, shell quoting for
 * ffmpeg command lines, and runs of the library over a file. LibraryFrames and PassThrough both
 * loop MediaSource's NextFrame and then CopyFrame into one reused PackedFrame; PassThrough also
 * hands each frame to MediaSink's WriteFrame and calls Finish once the source runs dry. The packed
 * layout has no padding, so LibraryFrames' frames can be compared byte for byte with the pieces
 * FfmpegFrames cuts from ffmpeg's rawvideo output.
 */
#include "media_clips.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "media/media_sink.h"
#include "media/media_source.h"

namespace {

// The frame's planes one after another, with no padding.
struct PackedFrame {
  // Offsets are gathered first and the buffer is sized once before any plane pointer is taken,
  // since a later resize would leave those pointers dangling. Each pitch equals the plane's
  // row_bytes, so plane p starts where plane p-1's rows end: 0, then row_bytes times rows of plane
  // 0, and so on.
  explicit PackedFrame(const media::VideoInfo& video) {
    size_t offset = 0;
    std::vector<size_t> offsets;
    for (int p = 0; p < media::PlaneCount(video.filter_format); ++p) {
      const media::PlaneShape shape =
          media::ShapeOf(video.filter_format, video.width, video.height, p);
      offsets.push_back(offset);
      pitches.push_back(shape.row_bytes);
      offset += static_cast<size_t>(shape.row_bytes) * shape.rows;
    }
    bytes.resize(offset);
    for (size_t p = 0; p < offsets.size(); ++p) {
      // planes and const_planes point at the same bytes: CopyFrame writes through the first and
      // WriteFrame reads through the second. The cast is needed because the buffer is a
      // std::string of char.
      planes.push_back({reinterpret_cast<uint8_t*>(bytes.data()) + offsets[p], pitches[p]});
      const_planes.push_back({reinterpret_cast<uint8_t*>(bytes.data()) + offsets[p], pitches[p]});
    }
  }
  // Kept as a std::string so each frame can be copied straight into a result vector and compared
  // with FfmpegFrames' strings.
  std::string bytes;
  std::vector<ptrdiff_t> pitches;
  std::vector<media::Plane> planes;
  std::vector<media::ConstPlane> const_planes;
};

}  // namespace

bool HaveEncoder(const char* name) {
  return avcodec_find_encoder_by_name(name) != nullptr;
}

// Single-quotes the text for a POSIX shell; an embedded quote closes the quoting, adds an escaped
// quote and reopens, so it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Each push_back copies the shared buffer, so every entry keeps its own frame even though
// CopyFrame overwrites the same memory each time.
std::vector<std::string> LibraryFrames(const std::string& path, std::optional<int> stream) {
  media::MediaSource source(path, stream);
  PackedFrame frame(source.video());
  std::vector<std::string> frames;
  media::FrameInfo info;
  while (source.NextFrame(info)) {
    source.CopyFrame(frame.planes);
    frames.push_back(frame.bytes);
  }
  return frames;
}

// Splits at every frame_bytes; when the output length is not a multiple of it, the last piece is
// shorter.
std::vector<std::string> FfmpegFrames(const std::string& path, const std::string& pixel_format,
                                      size_t frame_bytes) {
  const std::string bytes =
      CommandOutput("ffmpeg -v error -nostdin -i " + Quote(path) +
                    " -map 0:v:0 -f rawvideo -pix_fmt " + pixel_format + " -");
  std::vector<std::string> frames;
  for (size_t at = 0; at < bytes.size(); at += frame_bytes)
    frames.push_back(bytes.substr(at, frame_bytes));
  return frames;
}

// The sink is built and destroyed inside the try block, so it is gone before the descriptor closes
// on either path; a failure closes the descriptor and rethrows the same exception.
void PassThrough(const std::string& input, const std::string& output,
                 const media::SinkSettings& settings) {
  media::MediaSource source(input);
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + output);
  try {
    media::MediaSink sink(fd, output, source.video(), &source, settings);
    PackedFrame frame(source.video());
    media::FrameInfo info;
    while (source.NextFrame(info)) {
      source.CopyFrame(frame.planes);
      sink.WriteFrame(frame.const_planes, info);
    }
    sink.Finish();
  } catch (...) {
    close(fd);
    throw;
  }
  close(fd);
}
