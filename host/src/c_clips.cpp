// C clip handles: each holds one reference to its clip and remembers the
// error of its last call.
#include <new>

#include "c_objects.h"
#include "embedded_host/interface_version.h"
#include "host_access.h"

namespace embedded_host {

// A C filter's video information is read from its record when asked for:
// its plug-in may still change it.
AVS_Clip* NewClipHandle(const PClip& clip, ScriptEnvironment* owner) {
  IClip* raw = static_cast<IClip*>((void*)clip);
  const AVS_VideoInfo vi = CFilterInfo(raw) ? AVS_VideoInfo{} : ToCVideoInfo(raw->GetVideoInfo());
  return new (std::nothrow) AVS_Clip{clip, owner, {}, vi};
}

namespace c_functions {

AVS_Clip* AVSC_CC avs_take_clip(AVS_Value v, AVS_ScriptEnvironment* env) {
  if (v.type != 'c') {
    env->error = "avs_take_clip: the value is not a clip";
    return nullptr;
  }
  AVS_Clip* handle = NewClipHandle(PClip(static_cast<IClip*>(v.d.clip)), env->owner);
  if (!handle) env->error = "avs_take_clip: out of memory";
  return handle;
}

void AVSC_CC avs_release_clip(AVS_Clip* c) {
  delete c;
}

AVS_Clip* AVSC_CC avs_copy_clip(AVS_Clip* c) {
  return NewClipHandle(c->clip, c->owner);
}

const AVS_VideoInfo* AVSC_CC avs_get_video_info(AVS_Clip* c) {
  if (AVS_FilterInfo* info = CFilterInfo(static_cast<IClip*>((void*)c->clip))) return &info->vi;
  return &c->vi;
}

int AVSC_CC avs_get_version(AVS_Clip*) {
  return InterfaceVersion();
}

const char* AVSC_CC avs_clip_get_error(AVS_Clip* c) {
  return c->error.empty() ? nullptr : c->error.c_str();
}

AVS_VideoFrame* AVSC_CC avs_get_frame(AVS_Clip* c, int n) {
  return HandOverFrame(c->error,
                       [&] { return c->clip->GetFrame(n, CallingEnvironment(c->owner)); });
}

}  // namespace c_functions
}  // namespace embedded_host
