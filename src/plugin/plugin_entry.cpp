// The library entry point: takes the host's linkage table and registers the
// one script function.
#include "avisynth.h"
#include "correction/filter_settings.h"
#include "plugin/export.h"
#include "plugin/levelwise.h"
#include "plugin/registration.h"

const AVS_Linkage* AVS_linkage = nullptr;

// The table is stored before any other host call: every non-virtual host
// operation goes through it (registration_test).
extern "C" LEVELWISE_EXPORT const char* __stdcall AvisynthPluginInit3(
    IScriptEnvironment* env, const AVS_Linkage* const vectors) {
  AVS_linkage = vectors;
  env->AddFunction(plugin::kFunctionName, correction::kScriptSignature, plugin::CreateLevelwise,
                   nullptr);
  return plugin::kDescription;
}
