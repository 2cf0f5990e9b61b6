// A plug-in library with the entry points its build names
// (PROBE_CPP_ENTRY, PROBE_C64_ENTRY, PROBE_C_ENTRY). Each entry returns its
// own name and registers nothing, so a test sees which one a host called.
#include "avisynth.h"
#include "avisynth_c.h"
#include "plugin/export.h"

#ifdef PROBE_CPP_ENTRY
extern "C" LEVELWISE_EXPORT const char* __stdcall AvisynthPluginInit3(IScriptEnvironment*,
                                                                      const AVS_Linkage* const) {
  return "AvisynthPluginInit3";
}
#endif

#ifdef PROBE_C64_ENTRY
AVSC_EXPORT LEVELWISE_EXPORT const char* AVSC_CC avisynth_c_plugin_init2(AVS_ScriptEnvironment*) {
  return "avisynth_c_plugin_init2";
}
#endif

#ifdef PROBE_C_ENTRY
AVSC_EXPORT LEVELWISE_EXPORT const char* AVSC_CC avisynth_c_plugin_init(AVS_ScriptEnvironment*) {
  return "avisynth_c_plugin_init";
}
#endif
