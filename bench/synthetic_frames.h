// Content for the benchmarks: smooth gradients with noise on top, different
// in every frame, inside a range that the filter stretches (so frames take
// the mapped path, not the copy).
#ifndef LEVELWISE_BENCH_SYNTHETIC_FRAMES_H
#define LEVELWISE_BENCH_SYNTHETIC_FRAMES_H

#include <vector>

#include "avisynth.h"
#include "embedded_host/memory_clip.h"

// Enough distinct frames that together they are twice the size of a 32 MiB
// last-level cache, and at least four, so that cycling through them keeps
// the source out of the cache. Deeper frames, whose samples take
// `bytes_per_sample` bytes, need fewer for the same bytes.
int DistinctFrameCount(const VideoInfo& vi, int bytes_per_sample = 1);

// `count` frames of gradients plus noise, each plane packed row after row.
std::vector<embedded_host::FramePlanes> GradientFrames(const VideoInfo& vi, int count);

#endif
