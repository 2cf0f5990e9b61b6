// PClip and PVideoFrame: one reference per handle. A clip lives while any
// handle or clip value refers to it and is deleted with the last one.
#include <atomic>

#include "embedded_host/live_objects.h"
#include "host_access.h"

namespace {

std::atomic<long> live_clips{0};

}  // namespace

namespace embedded_host {
long LiveClips() {
  return live_clips.load();
}
}  // namespace embedded_host

void HostClipAccess::AddRef(IClip* clip) {
  if (!clip) return;
  // A clip is counted live when its count first rises from 0, so a clip no handle has referred to
  // yet is not counted.
  if (std::atomic_ref<long>(const_cast<long&>(clip->refcnt)).fetch_add(1) == 0) ++live_clips;
}

void HostClipAccess::Release(IClip* clip) {
  // Only the release that takes the count from 1 to 0 uncounts and deletes the clip.
  if (!clip || std::atomic_ref<long>(const_cast<long&>(clip->refcnt)).fetch_sub(1) != 1) return;
  --live_clips;
  delete clip;
}

void PClip::ConstructDefaultImpl() {
  p = nullptr;
}
void PClip::ConstructCopyImpl(const PClip& x) {
  ConstructFromClipImpl(x.p);
}
void PClip::ConstructFromClipImpl(IClip* x) {
  p = x;
  HostClipAccess::AddRef(p);
}
void PClip::AssignClipImpl(IClip* x) {
  // The new clip gains its reference before the old one is released. Assigning a handle its own
  // clip therefore never lets the count touch zero in between, which would delete the clip.
  HostClipAccess::AddRef(x);
  IClip* old = p;
  p = x;
  HostClipAccess::Release(old);
}
void PClip::AssignCopyImpl(const PClip& x) {
  AssignClipImpl(x.p);
}
void PClip::DestroyImpl() {
  HostClipAccess::Release(p);
  p = nullptr;
}

void PVideoFrame::ConstructDefaultImpl() {
  p = nullptr;
}
void PVideoFrame::ConstructCopyImpl(const PVideoFrame& x) {
  ConstructFromFrameImpl(x.p);
}
void PVideoFrame::ConstructFromFrameImpl(VideoFrame* x) {
  p = x;
  HostFrameAccess::AddRef(p);
}
void PVideoFrame::AssignFrameImpl(VideoFrame* x) {
  // Same order as AssignClipImpl, for the same reason. Frames need no live-count step here because
  // Create counts them.
  HostFrameAccess::AddRef(x);
  VideoFrame* old = p;
  p = x;
  HostFrameAccess::Release(old);
}
void PVideoFrame::AssignCopyImpl(const PVideoFrame& x) {
  AssignFrameImpl(x.p);
}
void PVideoFrame::DestroyImpl() {
  HostFrameAccess::Release(p);
  p = nullptr;
}
