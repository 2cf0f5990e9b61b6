// The filter through the host's C interface: the same registration,
// arguments, correction and colour-space paths as the C++ build, for hosts
// built with any compiler. The library exports the C entry points alone; a
// library that also had AvisynthPluginInit3 would always be run as C++.
//
// Nothing may unwind into the host: every failure becomes an error value
// (creation) or the filter record's error (frame requests), with the text the
// C++ build raises, and every handle and frame taken is given back on every
// path.
#include <exception>
#include <mutex>

#include "correction/frame_correction.h"
#include "plugin/c_arguments.h"
#include "plugin/c_host.h"
#include "plugin/colour_paths.h"
#include "plugin/export.h"
#include "plugin/registration.h"

namespace plugin::c_api {
namespace {

constexpr char kNoHostFunctions[] = "Levelwise: the host's functions could not be looked up.";
constexpr char kNoFilter[] = "Levelwise: the host could not make the filter.";
constexpr char kRegistrationRefused[] = "Levelwise: the host refused to register Levelwise.";
constexpr char kNoNewFrame[] = "Levelwise: the host gave no new frame.";
constexpr char kRequestFailed[] = "Levelwise: the frame request failed.";

// Set by the first entry-point call that finds every function, and only read
// afterwards: every filter is made after that call returned.
HostFunctions host_functions;

HostLookup LookUpHostFunctions() {
  static std::mutex mutex;
  static bool complete = false;
  const std::lock_guard<std::mutex> lock(mutex);
  if (complete) return {host_functions, nullptr};
  const HostLookup lookup = FindHostFunctions();
  if (!lookup.missing) {
    host_functions = lookup.functions;
    complete = true;
  }
  return lookup;
}

const HostFunctions& Host() {
  return host_functions;
}

// What one filter keeps between requests; every request reads the history
// and overwrites it, so requests on one filter are served one at a time.
struct FilterState {
  FilterState(bool rgb32, const correction::FilterSettings& settings)
      : is_rgb32(rgb32), correction(settings) {}

  const bool is_rgb32;
  correction::FrameCorrection correction;
  std::mutex request_lock;
};

// A frame as the colour-space paths ask the host about it.
struct HostFrame {
  AVS_VideoFrame* frame;
  const uint8_t* ReadPtr(int plane) const { return Host().avs_get_read_ptr_p(frame, plane); }
  uint8_t* WritePtr(int plane) const { return Host().avs_get_write_ptr_p(frame, plane); }
  int Pitch(int plane) const { return Host().avs_get_pitch_p(frame, plane); }
};

// One frame reference, given back unless handed on.
class HeldFrame {
 public:
  explicit HeldFrame(AVS_VideoFrame* frame) : frame_(frame) {}
  ~HeldFrame() {
    if (frame_) Host().avs_release_video_frame(frame_);
  }
  HeldFrame(const HeldFrame&) = delete;
  HeldFrame& operator=(const HeldFrame&) = delete;

  AVS_VideoFrame* get() const { return frame_; }
  AVS_VideoFrame* HandOver() {
    AVS_VideoFrame* frame = frame_;
    frame_ = nullptr;
    return frame;
  }

 private:
  AVS_VideoFrame* frame_;
};

// The host's message for the last failure of a call made with `env`, kept
// alive by the host; `fallback` when it has none.
const char* SavedHostError(AVS_ScriptEnvironment* env, const char* fallback) {
  const char* text = Host().avs_get_error(env);
  const char* saved = text ? Host().avs_save_string(env, text, -1) : nullptr;
  return saved ? saved : fallback;
}

const char* SavedText(AVS_ScriptEnvironment* env, const std::exception& error,
                      const char* fallback) {
  const char* saved = Host().avs_save_string(env, error.what(), -1);
  return saved ? saved : fallback;
}

// A request asks the source for frame n and the host for a new frame, then
// runs the colour-space path. A source that fails passes its own error
// through: the host raises the child's error when get_frame returns null.
AVS_VideoFrame* AVSC_CC GetFrame(AVS_FilterInfo* fi, int n) {
  auto& state = *static_cast<FilterState*>(fi->user_data);
  try {
    const std::lock_guard<std::mutex> lock(state.request_lock);
    HeldFrame source(Host().avs_get_frame(fi->child, n));
    if (!source.get()) return nullptr;
    HeldFrame output(Host().avs_new_video_frame_a(fi->env, &fi->vi, AVS_FRAME_ALIGN));
    if (!output.get()) {
      fi->error = SavedHostError(fi->env, kNoNewFrame);
      return nullptr;
    }
    const HostFrame source_frame{source.get()};
    const HostFrame output_frame{output.get()};
    if (state.is_rgb32) {
      ProcessRGB32(state.correction, fi->vi.width, fi->vi.height, source_frame, output_frame);
    } else {
      ProcessYV12(state.correction, fi->vi.width, fi->vi.height, source_frame, output_frame);
    }
    return output.HandOver();
  } catch (const std::exception& error) {
    fi->error = SavedText(fi->env, error, kRequestFailed);
  } catch (...) {
    fi->error = kRequestFailed;
  }
  return nullptr;
}

void AVSC_CC FreeFilter(AVS_FilterInfo* fi) {
  delete static_cast<FilterState*>(fi->user_data);
}

// One filter per script call. The source and the arguments are taken as the
// C++ build takes them: the clip first, then every argument, and only then
// the format test, IsYV12 asked only when the format is not RGB32.
AVS_Value AVSC_CC CreateLevelwise(AVS_ScriptEnvironment* env, AVS_Value args, void*) {
  AVS_Clip* filter = nullptr;
  try {
    AVS_FilterInfo* fi = nullptr;
    filter = Host().avs_new_c_filter(env, &fi, avs_array_elt(args, 0), 1);
    if (!filter) return avs_new_value_error(SavedHostError(env, kNoFilter));
    const correction::FilterSettings settings = ReadFilterSettings(args);
    bool is_rgb32 = false;
    if (avs_is_rgb32(&fi->vi)) {
      is_rgb32 = true;
    } else if (!Host().avs_is_yv12(&fi->vi)) {
      // The filter dies with this handle, and the host releases its source.
      Host().avs_release_clip(filter);
      return avs_new_value_error(kColourFormatError);
    }
    fi->user_data = new FilterState(is_rgb32, settings);
    fi->get_frame = GetFrame;
    fi->free_filter = FreeFilter;
    AVS_Value result;
    Host().avs_set_to_clip(&result, filter);
    Host().avs_release_clip(filter);
    return result;
  } catch (const std::exception& error) {
    if (filter) Host().avs_release_clip(filter);
    return avs_new_value_error(SavedText(env, error, kNoFilter));
  } catch (...) {
    if (filter) Host().avs_release_clip(filter);
    return avs_new_value_error(kNoFilter);
  }
}

// Registered instead of the filter by a host that lacks a function the
// filter calls, so that a script using Levelwise is told which.
AVS_Value AVSC_CC ReportMissingFunction(AVS_ScriptEnvironment*, AVS_Value, void* message) {
  return avs_new_value_error(static_cast<const char*>(message));
}

// The same for both entry points: the argument reading handles the 64-bit
// values that only avisynth_c_plugin_init2 is promised. The description
// returned is discarded by hosts; on failure it is the reason.
const char* Register(AVS_ScriptEnvironment* env) {
  try {
    const HostLookup lookup = LookUpHostFunctions();
    const avs_add_function_func add_function = lookup.functions.avs_add_function;
    if (!add_function) return lookup.missing;  // nothing can be registered, nor reported
    if (lookup.missing) {
      add_function(env, kFunctionName, correction::kScriptSignature, ReportMissingFunction,
                   const_cast<char*>(lookup.missing));
      return lookup.missing;
    }
    if (add_function(env, kFunctionName, correction::kScriptSignature, CreateLevelwise, nullptr) !=
        0) {
      return kRegistrationRefused;
    }
    return kDescription;
  } catch (...) {
    return kNoHostFunctions;
  }
}

}  // namespace
}  // namespace plugin::c_api

AVSC_EXPORT LEVELWISE_EXPORT const char* AVSC_CC
avisynth_c_plugin_init2(AVS_ScriptEnvironment* env) {
  return plugin::c_api::Register(env);
}

AVSC_EXPORT LEVELWISE_EXPORT const char* AVSC_CC
avisynth_c_plugin_init(AVS_ScriptEnvironment* env) {
  return plugin::c_api::Register(env);
}
