// The host's C functions as one table: the embedded host fills it, and the C
// module (c_module/), the library that exports the functions by name as a
// host library does, calls through it. The module is a library of its own
// because a C plug-in finds its host by looking for these names among the
// loaded modules; the embedded host is linked into each program, so it
// attaches its table to whichever module the program loaded.
#ifndef LEVELWISE_EMBEDDED_HOST_C_FUNCTION_TABLE_H
#define LEVELWISE_EMBEDDED_HOST_C_FUNCTION_TABLE_H

#include "avisynth_c.h"

// Every host function the embedded host serves (avs_sprintf, being variadic,
// is not among them).
#define EMBEDDED_HOST_C_FUNCTIONS(X) \
  X(avs_add_function)                \
  X(avs_get_error)                   \
  X(avs_save_string)                 \
  X(avs_set_to_clip)                 \
  X(avs_copy_value)                  \
  X(avs_release_value)               \
  X(avs_take_clip)                   \
  X(avs_release_clip)                \
  X(avs_copy_clip)                   \
  X(avs_get_video_info)              \
  X(avs_get_version)                 \
  X(avs_clip_get_error)              \
  X(avs_new_c_filter)                \
  X(avs_get_frame)                   \
  X(avs_new_video_frame_a)           \
  X(avs_get_pitch_p)                 \
  X(avs_get_row_size_p)              \
  X(avs_get_height_p)                \
  X(avs_get_read_ptr_p)              \
  X(avs_get_write_ptr_p)             \
  X(avs_is_writable)                 \
  X(avs_release_video_frame)         \
  X(avs_is_yv12)

namespace embedded_host {

struct CFunctionTable {
#define EMBEDDED_HOST_C_TABLE_MEMBER(name) name##_func name;
  EMBEDDED_HOST_C_FUNCTIONS(EMBEDDED_HOST_C_TABLE_MEMBER)
#undef EMBEDDED_HOST_C_TABLE_MEMBER
};

}  // namespace embedded_host

#endif
