// A stand-in plug-in for the tool's tests: its Levelwise has a signature of
// its own and passes the clip through, or refuses it when gamma is not
// positive, as a plug-in's creation function may. Built a second time with
// FAKE_LEVELWISE_LOOKS_REAL, it registers the real signature: a plug-in that
// looks like ours and corrects nothing.
#include "avisynth.h"
#include "plugin/export.h"

#ifdef FAKE_LEVELWISE_LOOKS_REAL
#include "correction/filter_settings.h"
constexpr const char* kFakeSignature = correction::kScriptSignature;
#else
constexpr const char* kFakeSignature = "c[gamma]f[label]s[flag]b[count]i";
#endif

const AVS_Linkage* AVS_linkage = nullptr;

namespace {

AVSValue __cdecl CreatePassThrough(AVSValue args, void*, IScriptEnvironment* env) {
  if (args[1].Defined() && args[1].AsFloat(1.0f) <= 0) {
    env->ThrowError("Levelwise: gamma must be above 0");
  }
  return args[0];
}

}  // namespace

extern "C" LEVELWISE_EXPORT const char* __stdcall AvisynthPluginInit3(
    IScriptEnvironment* env, const AVS_Linkage* const vectors) {
  AVS_linkage = vectors;
  env->AddFunction("Levelwise", kFakeSignature, CreatePassThrough, nullptr);
  return "stand-in";
}
