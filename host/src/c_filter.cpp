// C filters: a clip whose frames, parity and audio come from a plug-in's
// callbacks, reached through the record the plug-in filled (AVS_FilterInfo).
// The host clears the record's error before every callback and raises it
// afterwards; callbacks left null are forwarded to the stored child.
#include <exception>
#include <mutex>
#include <new>

#include "c_objects.h"
#include "embedded_host/script_environment.h"
#include "host_access.h"

namespace embedded_host {
namespace {

class CFilter final : public IClip {
 public:
  CFilter(ScriptEnvironment& owner, const AVS_Value& child, bool store_child)
      : env_{&owner, false, {}} {
    info_.env = &env_;
    if (child.type != 'c') return;
    const PClip child_clip(static_cast<IClip*>(child.d.clip));
    info_.vi = ToCVideoInfo(child_clip->GetVideoInfo());
    if (store_child) {
      info_.child = NewClipHandle(child_clip, &owner);
      if (!info_.child) throw std::bad_alloc();
    }
  }

  // free_filter runs once, before the stored child is released.
  ~CFilter() override {
    if (info_.free_filter) info_.free_filter(&info_);
    c_functions::avs_release_clip(info_.child);
  }

  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override {
    const CallingEnvironmentScope scope(env);
    if (!info_.get_frame) return Child(env)->GetFrame(n, env);
    info_.error = nullptr;
    AVS_VideoFrame* result = info_.get_frame(&info_, n);
    // Taken over at once, so that raising an error below releases it.
    PVideoFrame frame(reinterpret_cast<VideoFrame*>(result));
    HostFrameAccess::Release(reinterpret_cast<VideoFrame*>(result));
    RaiseError(env);
    if (frame) return frame;
    // A filter whose source failed just returns null: the source's error,
    // which the child handle kept, is what the script sees.
    if (info_.child && !info_.child->error.empty()) {
      env->ThrowError("%s", info_.child->error.c_str());
    }
    env->ThrowError("a C filter returned no frame and set no error");
    return frame;
  }

  bool __stdcall GetParity(int n) override {
    IScriptEnvironment* env = CallingEnvironment(env_.owner);
    if (!info_.get_parity) return Child(env)->GetParity(n);
    info_.error = nullptr;
    const bool parity = info_.get_parity(&info_, n) != 0;
    RaiseError(env);
    return parity;
  }

  void __stdcall GetAudio(void* buf, int64_t start, int64_t count,
                          IScriptEnvironment* env) override {
    const CallingEnvironmentScope scope(env);
    if (!info_.get_audio) return Child(env)->GetAudio(buf, start, count, env);
    info_.error = nullptr;
    info_.get_audio(&info_, buf, start, count);
    RaiseError(env);
  }

  int __stdcall SetCacheHints(int cachehints, int frame_range) override {
    if (!info_.set_cache_hints) return 0;
    return info_.set_cache_hints(&info_, cachehints, frame_range);
  }

  // The plug-in may change the record's video information only while it
  // makes the filter; the host asks for it only afterwards.
  const VideoInfo& __stdcall GetVideoInfo() override {
    std::call_once(vi_taken_, [this] { vi_ = ToVideoInfo(info_.vi); });
    return vi_;
  }

  AVS_FilterInfo& info() { return info_; }

 private:
  IClip* Child(IScriptEnvironment* env) {
    if (!info_.child) env->ThrowError("a C filter without a stored child left a callback unset");
    return static_cast<IClip*>((void*)info_.child->clip);
  }

  void RaiseError(IScriptEnvironment* env) {
    if (info_.error) env->ThrowError("%s", info_.error);
  }

  AVS_ScriptEnvironment env_;
  AVS_FilterInfo info_{};
  std::once_flag vi_taken_;
  VideoInfo vi_{};
};

}  // namespace

AVS_FilterInfo* CFilterInfo(IClip* clip) {
  auto* filter = dynamic_cast<CFilter*>(clip);
  return filter ? &filter->info() : nullptr;
}

namespace c_functions {

// The handle returned holds the one reference that keeps the filter alive.
AVS_Clip* AVSC_CC avs_new_c_filter(AVS_ScriptEnvironment* e, AVS_FilterInfo** fi, AVS_Value child,
                                   int store_child) {
  try {
    auto* filter = new CFilter(*e->owner, child, store_child != 0);
    const PClip clip(filter);
    AVS_Clip* handle = NewClipHandle(clip, e->owner);
    if (!handle) throw std::bad_alloc();
    *fi = &filter->info();
    return handle;
  } catch (const std::exception& error) {
    e->error = error.what();
    return nullptr;
  }
}

}  // namespace c_functions
}  // namespace embedded_host
