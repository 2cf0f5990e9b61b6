// The two colour-space paths of a frame request, written once for every
// plug-in interface: the host's pointer and pitch calls, in the order the
// host sees them, around the per-frame sequence of the correction code
// (correction/frame_sequence.h). `Frame` is the interface's view of one host
// frame: ReadPtr(plane), WritePtr(plane) and Pitch(plane) ask the host, by
// plane selector, for the plane's first row and its signed row step.
//
// frame_access_order_test pins the order of the calls.
#ifndef LEVELWISE_PLUGIN_COLOUR_PATHS_H
#define LEVELWISE_PLUGIN_COLOUR_PATHS_H

#include <cstdint>

#include "correction/frame_correction.h"
#include "correction/frame_planes.h"
#include "correction/frame_sequence.h"

namespace plugin {

// The host's plane selectors: 0 for the one plane of RGB32.
inline constexpr int kInterleavedPlane = 0;
inline constexpr int kPlaneY = 1;
inline constexpr int kPlaneU = 2;
inline constexpr int kPlaneV = 4;

// RGB32: read pointer, write pointer and both pitches before the statistics;
// the source pointer asked for afresh before the output is written, the
// rest reused.
template <class Frame>
class RGB32Access {
 public:
  RGB32Access(int width, int height, const Frame& source, const Frame& output)
      : width_(width), height_(height), source_(source), output_(output) {}

  correction::SourcePlanes LevelSources() {
    const uint8_t* source_rows = source_.ReadPtr(kInterleavedPlane);
    output_rows_ = output_.WritePtr(kInterleavedPlane);
    source_pitch_ = source_.Pitch(kInterleavedPlane);
    output_pitch_ = output_.Pitch(kInterleavedPlane);
    return {{{{source_rows, source_pitch_, width_, height_}}}, 1};
  }
  correction::SourcePlanes ChromaSources() { return {}; }
  correction::PlaneTargets LevelTargets() {
    const uint8_t* source_rows = source_.ReadPtr(kInterleavedPlane);
    return {{{{source_rows, source_pitch_, width_, height_}}},
            {{{output_rows_, output_pitch_, width_, height_}}},
            1};
  }
  correction::PlaneTargets ChromaTargets() { return {}; }

 private:
  int width_;
  int height_;
  const Frame& source_;
  const Frame& output_;
  uint8_t* output_rows_ = nullptr;
  int source_pitch_ = 0;
  int output_pitch_ = 0;
};

// YV12: luma pitches and pointers first; the chroma read pointers and
// pitches after the luma pass; the luma source pointer afresh once the frame
// is decided; the output's chroma pitches and pointers, then the source's
// chroma pointers again, only once the luma plane is written. Chroma planes
// are width / 2 by height / 2.
template <class Frame>
class YV12Access {
 public:
  YV12Access(int width, int height, const Frame& source, const Frame& output)
      : width_(width), height_(height), source_(source), output_(output) {}

  correction::SourcePlanes LevelSources() {
    source_pitch_y_ = source_.Pitch(kPlaneY);
    output_pitch_y_ = output_.Pitch(kPlaneY);
    const uint8_t* source_y = source_.ReadPtr(kPlaneY);
    output_y_ = output_.WritePtr(kPlaneY);
    return {{{{source_y, source_pitch_y_, width_, height_}}}, 1};
  }
  correction::SourcePlanes ChromaSources() {
    const uint8_t* source_u = source_.ReadPtr(kPlaneU);
    const uint8_t* source_v = source_.ReadPtr(kPlaneV);
    source_pitch_u_ = source_.Pitch(kPlaneU);
    source_pitch_v_ = source_.Pitch(kPlaneV);
    return {{{ChromaSource(source_u, source_pitch_u_), ChromaSource(source_v, source_pitch_v_)}},
            2};
  }
  correction::PlaneTargets LevelTargets() {
    const uint8_t* source_y = source_.ReadPtr(kPlaneY);
    return {{{{source_y, source_pitch_y_, width_, height_}}},
            {{{output_y_, output_pitch_y_, width_, height_}}},
            1};
  }
  correction::PlaneTargets ChromaTargets() {
    const int output_pitch_u = output_.Pitch(kPlaneU);
    const int output_pitch_v = output_.Pitch(kPlaneV);
    uint8_t* output_u = output_.WritePtr(kPlaneU);
    uint8_t* output_v = output_.WritePtr(kPlaneV);
    const uint8_t* source_u = source_.ReadPtr(kPlaneU);
    const uint8_t* source_v = source_.ReadPtr(kPlaneV);
    return {{{ChromaSource(source_u, source_pitch_u_), ChromaSource(source_v, source_pitch_v_)}},
            {{ChromaOutput(output_u, output_pitch_u), ChromaOutput(output_v, output_pitch_v)}},
            2};
  }

 private:
  correction::SourcePlane ChromaSource(const uint8_t* rows, int pitch) const {
    return {rows, pitch, width_ / 2, height_ / 2};
  }
  correction::OutputPlane ChromaOutput(uint8_t* rows, int pitch) const {
    return {rows, pitch, width_ / 2, height_ / 2};
  }

  int width_;
  int height_;
  const Frame& source_;
  const Frame& output_;
  uint8_t* output_y_ = nullptr;
  int source_pitch_y_ = 0;
  int output_pitch_y_ = 0;
  int source_pitch_u_ = 0;
  int source_pitch_v_ = 0;
};

template <class Frame>
void ProcessRGB32(correction::FrameCorrection& correction, int width, int height,
                  const Frame& source, const Frame& output) {
  RGB32Access<Frame> access(width, height, source, output);
  correction::CorrectFrame(correction, {correction::ColourFamily::Bgra}, access);
}

template <class Frame>
void ProcessYV12(correction::FrameCorrection& correction, int width, int height,
                 const Frame& source, const Frame& output) {
  YV12Access<Frame> access(width, height, source, output);
  correction::CorrectFrame(correction, {correction::ColourFamily::Yuv}, access);
}

}  // namespace plugin

#endif
