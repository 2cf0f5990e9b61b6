/*
 * Builds the filter from its script arguments, then serves each frame request under a lock,
 * writing a new frame through the RGB32 or YV12 path fixed at construction.
 */
#include "plugin/levelwise_filter.h"

#include "correction/target_curve.h"
#include "plugin/read_settings.h"

Levelwise::Levelwise(PClip source, AVSValue args, IScriptEnvironment* env)
    : GenericVideoFilter(source), settings(ReadFilterSettings(args)) {
  if (vi.IsRGB32()) {
    is_rgb32 = true;
    BuildTargetCurve(settings, target_curve);
  } else if (vi.IsYV12()) {
    is_rgb32 = false;
    BuildTargetCurve(settings, target_curve);
  } else {
    // Other formats end construction with an error; the target curve is built only for the two
    // accepted ones.
    env->ThrowError("Levelwise: input colorspace must be RGB32 or YV12.");
  }
}

PVideoFrame __stdcall Levelwise::GetFrame(int n, IScriptEnvironment* env) {
  std::lock_guard<std::mutex> lock(request_lock);
  PVideoFrame source = child->GetFrame(n, env);
  PVideoFrame output = env->NewVideoFrame(vi, 64);
  if (is_rgb32) {
    ProcessRGB32(source, output);
  } else {
    ProcessYV12(source, output);
  }
  return output;
}
