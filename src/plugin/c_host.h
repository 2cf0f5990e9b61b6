// The host functions the C-interface build calls, found at run time among
// the modules loaded in the process rather than bound when the library
// loads: the library names no host library, so one binary serves hosts of
// every interface version, also hosts that opened their own library
// privately. Needs AVSC_NO_DECLSPEC (set by the build), which turns the
// header's host functions into pointer types.
#ifndef LEVELWISE_PLUGIN_C_HOST_H
#define LEVELWISE_PLUGIN_C_HOST_H

#include "avisynth_c.h"

// Every host function the filter calls, and nothing more, so that a host
// lacking one it never calls can still run it.
#define LEVELWISE_HOST_FUNCTIONS(X) \
  X(avs_add_function)               \
  X(avs_get_error)                  \
  X(avs_save_string)                \
  X(avs_new_c_filter)               \
  X(avs_set_to_clip)                \
  X(avs_release_clip)               \
  X(avs_get_frame)                  \
  X(avs_new_video_frame_a)          \
  X(avs_get_pitch_p)                \
  X(avs_get_read_ptr_p)             \
  X(avs_get_write_ptr_p)            \
  X(avs_release_video_frame)        \
  X(avs_is_yv12)

namespace plugin::c_api {

struct HostFunctions {
#define LEVELWISE_HOST_FUNCTION_MEMBER(name) name##_func name = nullptr;
  LEVELWISE_HOST_FUNCTIONS(LEVELWISE_HOST_FUNCTION_MEMBER)
#undef LEVELWISE_HOST_FUNCTION_MEMBER
};

struct HostLookup {
  HostFunctions functions;  // null where the host has none
  // One line naming the first function the host lacks, or null when it has
  // them all. A literal: it may be handed to the host as an error text.
  const char* missing = nullptr;
};

// The host is the loaded module that defines avs_add_function (on Windows,
// the host DLL, AviSynth.dll); every function is looked up in that module.
HostLookup FindHostFunctions();

}  // namespace plugin::c_api

#endif
