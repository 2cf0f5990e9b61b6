#include "video_clips.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tool_run.h"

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

// framemd5's "stream, dts, pts, duration, size, hash" lines: the last two.
std::vector<std::string> SizesAndHashes(const std::string& framemd5) {
  std::vector<std::string> hashes;
  for (const std::string& line : Lines(framemd5)) {
    if (line.empty() || line[0] == '#') continue;
    size_t comma = line.size();
    for (int fields = 0; fields < 2; ++fields)
      comma = line.rfind(',', comma - 1);
    hashes.push_back(line.substr(comma + 1));
  }
  return hashes;
}

}  // namespace

bool HaveFfmpeg() {
  return OnPath("ffmpeg") && OnPath("ffprobe");
}

bool HaveEncoder(const std::string& name) {
  const std::string encoders = CommandOutput("ffmpeg -hide_banner -encoders 2>/dev/null");
  return encoders.find(" " + name + " ") != std::string::npos;
}

void Ffmpeg(const std::string& arguments) {
  const std::string command = "ffmpeg -v error -nostdin -y " + arguments;
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string CommandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[1 << 16];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return output;
}

std::vector<std::string> FrameHashes(const std::string& input, const std::string& pixel_format) {
  return SizesAndHashes(CommandOutput("ffmpeg -v fatal -nostdin " + input +
                                      " -map 0:v:0 -fps_mode passthrough -pix_fmt " + pixel_format +
                                      " -f framemd5 -"));
}

std::vector<std::string> PacketHashes(const std::string& path, const std::string& select) {
  return SizesAndHashes(CommandOutput("ffmpeg -v error -nostdin -i " + Quote(path) +
                                      " -map 0:" + select + " -c copy -f framemd5 -"));
}

std::vector<std::string> VideoTimes(const std::string& path) {
  std::vector<std::string> times =
      Lines(CommandOutput("ffprobe -v error -select_streams v:0 -show_entries packet=pts_time -of "
                          "csv=p=0 " +
                          Quote(path)));
  std::sort(times.begin(), times.end(),
            [](const std::string& a, const std::string& b) { return std::stod(a) < std::stod(b); });
  return times;
}

std::string Probe(const std::string& path, const std::string& select, const std::string& entries) {
  return CommandOutput("ffprobe -v error " +
                       (select.empty() ? "" : "-select_streams " + select + " ") +
                       "-show_entries " + Quote(entries) + " -of default=nw=1 " + Quote(path));
}
