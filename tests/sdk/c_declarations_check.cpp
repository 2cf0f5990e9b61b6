// The C interface's header as a plug-in bound to the host at load time sees
// it: every host function declared with its exact type, the helpers that
// call host functions present, and the entry points declared for export.
// Checked when this file compiles; it is part of sdk_c_layout_tests.
#include <type_traits>

#include "avisynth_c.h"
#include "c_function_types.h"

namespace {

#define LEVELWISE_CHECK_DECLARATION(name, type) \
  static_assert(std::is_same_v<decltype(&name), type>, #name " has the host's type");
LEVELWISE_C_FUNCTION_TYPES(LEVELWISE_CHECK_DECLARATION)

static_assert(std::is_same_v<decltype(&avs_new_video_frame),
                             AVS_VideoFrame* (*)(AVS_ScriptEnvironment*, const AVS_VideoInfo*)>);
static_assert(std::is_same_v<decltype(&avs_new_value_clip), AVS_Value (*)(AVS_Clip*)>);
static_assert(std::is_same_v<decltype(&avisynth_c_plugin_init),
                             const char*(AVSC_CC*)(AVS_ScriptEnvironment*)>);

#if LEVELWISE_AVSC_INTERFACE_VERSION >= 12
static_assert(std::is_same_v<decltype(&avisynth_c_plugin_init2),
                             const char*(AVSC_CC*)(AVS_ScriptEnvironment*)>);
#else
// Before interface 12 the plane-less helpers read the first plane.
static_assert(std::is_same_v<decltype(&avs_get_pitch), int (*)(const AVS_VideoFrame*)>);
static_assert(std::is_same_v<decltype(&avs_release_frame), void (*)(AVS_VideoFrame*)>);
#endif

}  // namespace
