/*
 * Builds the test clips from a seeded Mersenne Twister, so the same size, count and seed give the
 * same bytes on every run, and writes them out as stream bytes. MakeY4mClip draws each frame's
 * luma and then its U and V from one shared generator, so a change in the order or number of draws
 * changes every later frame. HeaderLine and Stream then emit the header, one FRAME line per frame
 * and the raw planes.
 */
#include "test_streams.h"

#include <random>

namespace {

// Levels in a narrow band that rises after the first half, so the filter
// has a range to stretch and a scene cut to find.
Bytes DimSamples(size_t count, int frame, int frames, std::mt19937& random) {
  // The jump falls at frames / 2: with 5 frames, frames 0 and 1 draw from 40..90 and frames 2 to 4
  // from 120..170; a one-frame clip is all bright.
  const int low = frame < frames / 2 ? 40 : 120;
  std::uniform_int_distribution<int> level(low, low + 50);
  Bytes samples(count);
  for (uint8_t& sample : samples)
    sample = static_cast<uint8_t>(level(random));
  return samples;
}

Bytes ChromaSamples(size_t count, std::mt19937& random) {
  // Within 28 of neutral 128, so colours are faint but present.
  std::uniform_int_distribution<int> level(100, 156);
  Bytes samples(count);
  for (uint8_t& sample : samples)
    sample = static_cast<uint8_t>(level(random));
  return samples;
}

}  // namespace

std::string Y4mClip::HeaderLine() const {
  std::string line = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height);
  // Empty tags give the size alone, with no trailing space.
  if (!tags.empty()) line += " " + tags;
  return line;
}

std::string Y4mClip::Stream() const {
  std::string text = HeaderLine() + "\n";
  for (size_t i = 0; i < frames.size(); ++i) {
    // Frames past the end of frame_params get a bare FRAME line; given params must bring their own
    // leading space.
    text += "FRAME" + (i < frame_params.size() ? frame_params[i] : "") + "\n";
    text.append(frames[i].begin(), frames[i].end());
  }
  return text;
}

std::string BgraClip::Stream() const {
  std::string text;
  for (const auto& frame : frames)
    text.append(frame.begin(), frame.end());
  return text;
}

Y4mClip MakeY4mClip(int width, int height, int count, uint32_t seed, const std::string& tags) {
  std::mt19937 random(seed);
  Y4mClip clip{width, height, tags, {}, {}};
  // Odd sizes round up: 5x3 gives 3x2 = 6 chroma per plane, a 15 + 12 = 27 byte frame.
  const size_t chroma = static_cast<size_t>(clip.ChromaWidth()) * clip.ChromaHeight();
  for (int frame = 0; frame < count; ++frame) {
    Bytes bytes = DimSamples(static_cast<size_t>(width) * height, frame, count, random);
    const Bytes u_and_v = ChromaSamples(2 * chroma, random);
    bytes.insert(bytes.end(), u_and_v.begin(), u_and_v.end());
    clip.frames.push_back(std::move(bytes));
  }
  return clip;
}

BgraClip MakeBgraClip(int width, int height, int count, uint32_t seed) {
  std::mt19937 random(seed);
  BgraClip clip{width, height, {}};
  for (int frame = 0; frame < count; ++frame)
    clip.frames.push_back(
        DimSamples(static_cast<size_t>(width) * height * 4, frame, count, random));
  return clip;
}
