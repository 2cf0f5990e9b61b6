// The media library alone, decode -> copy -> encode, with no filter: what
// the library costs against the ffmpeg program's plain re-encode of the same
// file (bench/file_speed.sh), and a whole run in a process of its own for the
// memory test. Each frame is copied into memory of the program's own, then
// from there to the encoder, as a tool filling its frames does.
//
//   media_passthrough [--video-stream N] [--container NAME] [--video-codec NAME]
//                     [--video-option KEY=VALUE]... [--drop-streams KIND]... INPUT OUTPUT
//
// OUTPUT "-" is standard output. Exit status 1 for a failure, 2 for a
// command-line mistake, each with one line on stderr.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "media/media_error.h"
#include "media/media_sink.h"
#include "media/media_source.h"

namespace {

struct Arguments {
  std::optional<int> video_stream;
  media::SinkSettings settings;
  std::string input;
  std::string output;
};

Arguments Parse(int argc, char** argv) {
  Arguments arguments;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw media::UsageError(word + " needs a value");
      return argv[++i];
    };
    if (word == "--video-stream") {
      arguments.video_stream = std::stoi(value());
    } else if (word == "--container") {
      arguments.settings.container = value();
    } else if (word == "--video-codec") {
      arguments.settings.video_codec = value();
    } else if (word == "--video-option") {
      arguments.settings.video_options.push_back(media::ParseVideoOption(value()));
    } else if (word == "--drop-streams") {
      for (media::StreamKind kind : media::ParseDropKinds(value()))
        arguments.settings.drop.push_back(kind);
    } else {
      operands.push_back(word);
    }
  }
  if (operands.size() != 2) throw media::UsageError("give INPUT and OUTPUT");
  arguments.input = operands[0];
  arguments.output = operands[1];
  return arguments;
}

int OpenOutput(const std::string& name) {
  if (name == "-") return STDOUT_FILENO;
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw media::MediaError("cannot open " + name);
  return fd;
}

// The program's frame memory: one buffer, planes one after another.
struct FrameMemory {
  FrameMemory(media::FilterFormat format, int width, int height) {
    size_t offset = 0;
    std::vector<size_t> offsets;
    for (int p = 0; p < media::PlaneCount(format); ++p) {
      const media::PlaneShape shape = media::ShapeOf(format, width, height, p);
      offsets.push_back(offset);
      pitches.push_back(shape.row_bytes);
      offset += static_cast<size_t>(shape.row_bytes) * shape.rows;
    }
    bytes.resize(offset);
    for (size_t p = 0; p < offsets.size(); ++p) {
      planes.push_back({bytes.data() + offsets[p], pitches[p]});
      const_planes.push_back({bytes.data() + offsets[p], pitches[p]});
    }
  }
  std::vector<uint8_t> bytes;
  std::vector<ptrdiff_t> pitches;
  std::vector<media::Plane> planes;
  std::vector<media::ConstPlane> const_planes;
};

void Run(const Arguments& arguments) {
  media::MediaSource source(arguments.input, arguments.video_stream);
  const media::VideoInfo& video = source.video();
  if (!video.conversion.empty()) std::fprintf(stderr, "%s\n", video.conversion.c_str());
  const int fd = OpenOutput(arguments.output);
  media::MediaSink sink(fd, arguments.output, video, &source, arguments.settings);
  for (const std::string& notice : sink.notices())
    std::fprintf(stderr, "%s\n", notice.c_str());
  FrameMemory memory(video.filter_format, video.width, video.height);
  media::FrameInfo frame;
  while (source.NextFrame(frame)) {
    source.CopyFrame(memory.planes);
    sink.WriteFrame(memory.const_planes, frame);
  }
  sink.Finish();
  if (fd != STDOUT_FILENO && close(fd) != 0) throw media::MediaError("cannot close the output");
  if (const std::string damage = source.DamageNotice(); !damage.empty())
    std::fprintf(stderr, "%s\n", damage.c_str());
  std::fprintf(stderr, "%lld frames\n", static_cast<long long>(source.frames_read()));
  if (source.frames_read() == 0) throw media::MediaError(arguments.input + ": no frame decoded");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Run(Parse(argc, argv));
    return 0;
  } catch (const media::UsageError& error) {
    std::fprintf(stderr, "media_passthrough: %s\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "media_passthrough: %s\n", error.what());
    return 1;
  }
}
