// What the C interface's opaque handles are in the embedded host, and the
// host's own implementations of the C functions (namespace c_functions,
// gathered into the table of c_function_table.h).
//
// AVS_VideoFrame* is the host's VideoFrame*, handed over with one reference.
// An AVS_Value has the bytes of an AVSValue: a clip value holds an IClip*
// with one reference, as AVSValue does.
#ifndef LEVELWISE_EMBEDDED_HOST_C_OBJECTS_H
#define LEVELWISE_EMBEDDED_HOST_C_OBJECTS_H

#include <exception>
#include <memory>
#include <string>
#include <type_traits>

#include "avisynth.h"
#include "c_function_table.h"
#include "host_access.h"

namespace embedded_host {
class ScriptEnvironment;
}

// An environment handle. The host makes a temporary one for each entry-point
// and apply call, and one per C filter that lives as long as the filter.
struct AVS_ScriptEnvironment {
  embedded_host::ScriptEnvironment* owner;
  bool wide_values;
  std::string error;  // avs_get_error: the last failure of a call made with this handle
};

// A clip handle: one reference to the clip.
struct AVS_Clip {
  PClip clip;
  embedded_host::ScriptEnvironment* owner;
  std::string error;  // avs_clip_get_error: set when the handle's last call failed
  AVS_VideoInfo vi;   // the clip's video information when the handle was made (not a C filter's)
};

namespace embedded_host {

// A function registered through the C interface.
struct CFunction {
  AVS_ApplyFunc apply;
  void* user_data;
  bool wide_values;
};

// Calls a C function with the arguments bound as for any script function, and
// turns its result into a script value: a returned error is raised as an
// AvisynthError with its text, and the plug-in's reference to a returned
// clip is taken over.
AVSValue CallCFunction(const CFunction& function, const AVSValue& args, ScriptEnvironment& env);

// The environment a request through the C++ interface came with, while a C
// filter serves it on this thread; otherwise `owner`. Frames a C filter asks
// for then come from the environment its caller named, as they do for a C++
// filter.
IScriptEnvironment* CallingEnvironment(ScriptEnvironment* owner);

class CallingEnvironmentScope {
 public:
  explicit CallingEnvironmentScope(IScriptEnvironment* env);
  ~CallingEnvironmentScope();
  CallingEnvironmentScope(const CallingEnvironmentScope&) = delete;
  CallingEnvironmentScope& operator=(const CallingEnvironmentScope&) = delete;

 private:
  IScriptEnvironment* previous_;
};

AVS_VideoInfo ToCVideoInfo(const VideoInfo& vi);
VideoInfo ToVideoInfo(const AVS_VideoInfo& vi);

// The frame `make` returns, handed to a C plug-in with a reference of its
// own; null when `make` raised an error or made no frame, the reason then in
// `error`, as a C function reports failures.
template <class Make>
AVS_VideoFrame* HandOverFrame(std::string& error, Make make) {
  error.clear();
  try {
    const PVideoFrame frame = make();
    VideoFrame* raw = static_cast<VideoFrame*>((void*)frame);
    if (!raw) {
      error = "no frame was made";
      return nullptr;
    }
    HostFrameAccess::AddRef(raw);
    return reinterpret_cast<AVS_VideoFrame*>(raw);
  } catch (const AvisynthError& failure) {
    error = failure.msg;
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  return nullptr;
}

// A new clip handle; null when out of memory.
AVS_Clip* NewClipHandle(const PClip& clip, ScriptEnvironment* owner);

// The live record of a C filter, or null when `clip` is not one.
AVS_FilterInfo* CFilterInfo(IClip* clip);

// The host's implementations, each declared with the exact type of the
// header's pointer type, so that a mismatch does not compile.
namespace c_functions {
#define EMBEDDED_HOST_C_DECLARATION(name) std::remove_pointer_t<name##_func> name;
EMBEDDED_HOST_C_FUNCTIONS(EMBEDDED_HOST_C_DECLARATION)
#undef EMBEDDED_HOST_C_DECLARATION
}  // namespace c_functions

}  // namespace embedded_host

#endif
