#include "media_clips.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "media/media_sink.h"
#include "media/media_source.h"

namespace {

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

// The frame's planes one after another, with no padding.
struct PackedFrame {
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
      planes.push_back({reinterpret_cast<uint8_t*>(bytes.data()) + offsets[p], pitches[p]});
      const_planes.push_back({reinterpret_cast<uint8_t*>(bytes.data()) + offsets[p], pitches[p]});
    }
  }
  std::string bytes;
  std::vector<ptrdiff_t> pitches;
  std::vector<media::Plane> planes;
  std::vector<media::ConstPlane> const_planes;
};

}  // namespace

bool HaveFfmpeg() {
  return OnPath("ffmpeg") && OnPath("ffprobe");
}

bool HaveEncoder(const char* name) {
  return avcodec_find_encoder_by_name(name) != nullptr;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[1 << 16];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return output;
}

void Ffmpeg(const std::string& arguments) {
  const std::string command = "ffmpeg -v error -nostdin -y " + arguments;
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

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

std::vector<std::string> FfmpegFrames(const std::string& path, const std::string& pixel_format,
                                      size_t frame_bytes) {
  const std::string bytes = Output("ffmpeg -v error -nostdin -i " + Quote(path) +
                                   " -map 0:v:0 -f rawvideo -pix_fmt " + pixel_format + " -");
  std::vector<std::string> frames;
  for (size_t at = 0; at < bytes.size(); at += frame_bytes)
    frames.push_back(bytes.substr(at, frame_bytes));
  return frames;
}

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

std::string Probe(const std::string& path, const std::string& select, const std::string& entries) {
  return Output("ffprobe -v error " + (select.empty() ? "" : "-select_streams " + select + " ") +
                "-show_entries " + Quote(entries) + " -of default=nw=1 " + Quote(path));
}

std::vector<std::string> PacketHashes(const std::string& path, const std::string& select) {
  std::vector<std::string> hashes;
  for (const std::string& line : Lines(Output("ffmpeg -v error -nostdin -i " + Quote(path) +
                                              " -map 0:" + select + " -c copy -f framemd5 -"))) {
    if (line.empty() || line[0] == '#') continue;
    // "stream, dts, pts, duration, size, hash": the last two.
    size_t comma = line.size();
    for (int fields = 0; fields < 2; ++fields)
      comma = line.rfind(',', comma - 1);
    hashes.push_back(line.substr(comma + 1));
  }
  return hashes;
}

std::vector<std::string> VideoTimes(const std::string& path) {
  std::vector<std::string> times;
  // A packet's side data adds fields and lines of its own: the time is the
  // first field of a line that has one.
  for (const std::string& line : Lines(Output(
           "ffprobe -v error -select_streams v:0 -show_entries packet=pts_time -of csv=p=0 " +
           Quote(path)))) {
    const std::string time = line.substr(0, line.find(','));
    if (!time.empty()) times.push_back(time);
  }
  std::sort(times.begin(), times.end(),
            [](const std::string& a, const std::string& b) { return std::stod(a) < std::stod(b); });
  return times;
}
