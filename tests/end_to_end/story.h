// The end-to-end material: a short story of frames (dim scenes, a cut, a
// fade, flat frames), the settings, clip shapes and request orders the
// library is run with, and the script arguments for a set of settings.
#ifndef LEVELWISE_TESTS_END_TO_END_STORY_H
#define LEVELWISE_TESTS_END_TO_END_STORY_H

#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "avisynth.h"
#include "embedded_host/frames.h"
#include "embedded_host/memory_clip.h"
#include "embedded_host/script_environment.h"
#include "end_to_end/reference_filter.h"

// Frame n of the story, n from 0 to 9.
embedded_host::FramePlanes StoryFrame(const VideoInfo& vi, int n);

// The noise of frame n of the story, drawn across its planes in turn.
std::mt19937 StoryNoise(int n);
// Appends one plane of frame n of the story (n modulo 10 picks its look): a
// ramp over the look's levels shifted by `phase`, with noise, or for chroma
// noise around neutral grey.
void AppendStoryPlane(std::vector<uint8_t>& plane, int n, int width, int height, bool chroma,
                      int phase, std::mt19937& noise);

// Every setting as a named script argument; the angles as script floats.
std::vector<embedded_host::NamedArgument> ArgumentsOf(const ReferenceSettings& s);

struct SettingsCase {
  const char* name;
  ReferenceSettings settings;
  friend void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }
};

struct ClipCase {
  const char* name;
  unsigned pixel_type;
  int width;
  int height;
  embedded_host::FrameLayout source_layout;
  friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

// The clip's format and size, and its ten story frames.
VideoInfo VideoInfoOf(const ClipCase& clip);
std::vector<embedded_host::FramePlanes> StoryFrames(const VideoInfo& vi);

// Functions, not globals: test suites are instantiated while globals of
// other files may not be made yet.
const std::vector<SettingsCase>& Settings();
const std::vector<ClipCase>& Clips();
const std::vector<std::vector<int>>& Orders();

#endif
