/*
 * Runs ffmpeg and ffprobe through the shell for tests. Paths are single-quoted by Quoted before
 * they go into a command line. Ffmpeg and CommandOutput turn a non-zero exit into
 * std::runtime_error, and Lines splits captured output for the parsers. MakeDamagedClip builds a
 * clip and writes a copy with bytes overwritten. Probe, PacketHashes and VideoTimes read a file
 * back as text for comparison.
 */
#include "support/ffmpeg_program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

bool OnPath(const std::string& program) {
  // `command -v` exits 0 only when the shell finds the program; its output is thrown away.
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Each ' inside becomes '\'' (close the quote, an escaped quote, reopen), so it's becomes
// 'it'\''s' and the shell passes it as one word.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// getline drops each newline; a last line without one is still kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

}  // namespace

bool HaveFfmpeg() {
  return OnPath("ffmpeg") && OnPath("ffprobe");
}

void Ffmpeg(const std::string& arguments) {
  // -nostdin keeps ffmpeg from reading standard input, and -y overwrites output files without
  // asking.
  const std::string command = "ffmpeg -v error -nostdin -y " + arguments;
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string CommandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  // The output is read to its end before pclose, so the child never waits on a full pipe; a failed
  // exit discards what was read and throws.
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[1 << 16];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return output;
}

void MakeDamagedClip(const std::string& clean, const std::string& damaged) {
  // 50 frames of the lavfi testsrc2 pattern at a fixed quality, with a group of pictures every 10
  // frames.
  Ffmpeg("-f lavfi -i testsrc2=size=160x120:rate=25 -frames:v 50 -c:v mpeg2video -q:v 3 -g 10 " +
         Quoted(clean));
  std::ifstream in(clean, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The damage starts two fifths into the file and overwrites every 7th byte over the next 3000
  // bytes, 429 bytes in all. Each value comes from the byte's position, so the same clean file
  // always gives the same damaged one.
  const size_t from = bytes.size() * 2 / 5;
  for (size_t i = from; i < from + 3000; i += 7)
    bytes[i] = static_cast<char>(i * 37);
  std::ofstream out(damaged, std::ios::binary);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + damaged);
}

std::string Probe(const std::string& path, const std::string& select, const std::string& entries) {
  // With an empty select, -select_streams is left out and every stream is probed; nw=1 prints bare
  // key=value lines without section wrappers.
  return CommandOutput("ffprobe -v error " +
                       (select.empty() ? "" : "-select_streams " + select + " ") +
                       "-show_entries " + Quoted(entries) + " -of default=nw=1 " + Quoted(path));
}

std::vector<std::string> SizesAndHashes(const std::string& framemd5) {
  std::vector<std::string> hashes;
  for (const std::string& line : Lines(framemd5)) {
    // Blank lines and the '#' header lines of framemd5 output are skipped.
    if (line.empty() || line[0] == '#') continue;
    // "stream, dts, pts, duration, size, hash": the last two.
    size_t comma = line.size();
    // Two searches back from the end find the second-to-last comma. For "0, 0, 0, 1, 1234, abcd"
    // the first finds the comma before " abcd" and the second the one before " 1234", giving "
    // 1234, abcd" with its leading space.
    for (int fields = 0; fields < 2; ++fields)
      comma = line.rfind(',', comma - 1);
    hashes.push_back(line.substr(comma + 1));
  }
  return hashes;
}

std::vector<std::string> PacketHashes(const std::string& path, const std::string& select) {
  // -c copy hashes the packets as stored, and -f framemd5 - writes the lines to standard output.
  return SizesAndHashes(CommandOutput("ffmpeg -v error -nostdin -i " + Quoted(path) +
                                      " -map 0:" + select + " -c copy -f framemd5 -"));
}

std::vector<std::string> VideoTimes(const std::string& path) {
  std::vector<std::string> times;
  // A packet's side data adds fields and lines of its own: the time is the
  // first field of a line that has one.
  for (const std::string& line : Lines(CommandOutput(
           "ffprobe -v error -select_streams v:0 -show_entries packet=pts_time -of csv=p=0 " +
           Quoted(path)))) {
    // The text before the first comma, or the whole line; lines that start with a comma give
    // nothing and are skipped.
    const std::string time = line.substr(0, line.find(','));
    if (!time.empty()) times.push_back(time);
  }
  // Sorted by numeric value, not as text: "10" comes after "9.5", where text order would put it
  // first.
  std::sort(times.begin(), times.end(),
            [](const std::string& a, const std::string& b) { return std::stod(a) < std::stod(b); });
  return times;
}
