// Host frames: where the planes of a format lie, and the making of frames,
// fresh output frames for NewVideoFrame and source frames whose pitch is
// padded or negative, as a real source may hand out.
#ifndef LEVELWISE_EMBEDDED_HOST_FRAMES_H
#define LEVELWISE_EMBEDDED_HOST_FRAMES_H

#include <array>
#include <cstdint>

#include "avisynth.h"

namespace embedded_host {

// How many planes a format has, their row sizes in bytes and their heights
// in rows.
struct PlaneGeometry {
  int plane_count = 0;
  std::array<int, 3> row_size{};
  std::array<int, 3> height{};
};

// Plane selectors in storage order: one plane for interleaved formats,
// Y, U, V for planar YUV.
inline constexpr std::array<int, 3> kPlaneSelectors = {PLANAR_Y, PLANAR_U, PLANAR_V};

PlaneGeometry GeometryOf(const VideoInfo& vi);

// Rows and pitches are ints in the plug-in interface; a frame whose row or
// pitch would not fit one cannot be made, and says so.
inline constexpr char kRowTooLong[] = "the embedded host cannot make a frame with rows this long";
int RowBytes(int64_t bytes);

struct FrameLayout {
  int align = FRAME_ALIGN;  // plane start and pitch granularity, a power of two
  int extra_pitch = 0;      // bytes added to every pitch beyond the rounded row size
  bool bottom_up = false;   // rows stored last-first: the pitch is negative
};

// Every byte of the new frame, padding included, holds `fill`.
PVideoFrame MakeFrame(const VideoInfo& vi, const FrameLayout& layout, uint8_t fill);

// A frame whose bytes are left as they come: for a source that writes every
// row itself, which then pays for no fill, and whose pages the system
// provides only as the rows are written. The padding holds whatever the
// buffer held.
PVideoFrame MakeUnfilledFrame(const VideoInfo& vi, const FrameLayout& layout);

// The same for planes of the given sizes rather than a format's: a program
// that keeps frames of its own layouts (deeper samples, more chroma) in the
// host's frames and pool. Plane i is reached by the selector
// kPlaneSelectors[i].
PVideoFrame MakeUnfilledFrame(const PlaneGeometry& geometry, const FrameLayout& layout);

}  // namespace embedded_host

#endif
