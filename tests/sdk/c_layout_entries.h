/* The C interface's records and values as the host has them on x86-64, one
 * entry per size, offset or constant: (name, expression, expected). Expanded
 * by a C++ and a C translation unit alike, so that both compilers' views are
 * checked against the same numbers. */
#ifndef LEVELWISE_TESTS_SDK_C_LAYOUT_ENTRIES_H
#define LEVELWISE_TESTS_SDK_C_LAYOUT_ENTRIES_H

#include <stddef.h>

/* Each X(name, expression, expected) entry is one check. c_header_check.c keeps the name and the C
   compiler's value and drops expected. c_layout_test.cpp keeps all three. The C test matches
   entries by index, so both expansions must keep this order. The offsets add up: AVS_Value is d at
   8 plus 8 bytes, giving 16. AVS_FilterInfo's vi runs from 8 to env at 56, which is 48 bytes, the
   size of AVS_VideoInfo. Colour formats are cast to unsigned so that they widen to size_t without
   sign extension. */
#define LEVELWISE_C_LAYOUT_ENTRIES(X)                                                             \
  X("sizeof AVS_Value", sizeof(AVS_Value), 16)                                                    \
  X("AVS_Value::type", offsetof(AVS_Value, type), 0)                                              \
  X("AVS_Value::array_size", offsetof(AVS_Value, array_size), 2)                                  \
  X("AVS_Value::d", offsetof(AVS_Value, d), 8)                                                    \
  X("sizeof AVS_Value::d", sizeof(((AVS_Value*)0)->d), 8)                                         \
  X("sizeof AVS_VideoInfo", sizeof(AVS_VideoInfo), 48)                                            \
  X("AVS_VideoInfo::width", offsetof(AVS_VideoInfo, width), 0)                                    \
  X("AVS_VideoInfo::height", offsetof(AVS_VideoInfo, height), 4)                                  \
  X("AVS_VideoInfo::fps_numerator", offsetof(AVS_VideoInfo, fps_numerator), 8)                    \
  X("AVS_VideoInfo::fps_denominator", offsetof(AVS_VideoInfo, fps_denominator), 12)               \
  X("AVS_VideoInfo::num_frames", offsetof(AVS_VideoInfo, num_frames), 16)                         \
  X("AVS_VideoInfo::pixel_type", offsetof(AVS_VideoInfo, pixel_type), 20)                         \
  X("AVS_VideoInfo::audio_samples_per_second", offsetof(AVS_VideoInfo, audio_samples_per_second), \
    24)                                                                                           \
  X("AVS_VideoInfo::sample_type", offsetof(AVS_VideoInfo, sample_type), 28)                       \
  X("AVS_VideoInfo::num_audio_samples", offsetof(AVS_VideoInfo, num_audio_samples), 32)           \
  X("AVS_VideoInfo::nchannels", offsetof(AVS_VideoInfo, nchannels), 40)                           \
  X("AVS_VideoInfo::image_type", offsetof(AVS_VideoInfo, image_type), 44)                         \
  X("sizeof AVS_FilterInfo", sizeof(AVS_FilterInfo), 120)                                         \
  X("AVS_FilterInfo::child", offsetof(AVS_FilterInfo, child), 0)                                  \
  X("AVS_FilterInfo::vi", offsetof(AVS_FilterInfo, vi), 8)                                        \
  X("AVS_FilterInfo::env", offsetof(AVS_FilterInfo, env), 56)                                     \
  X("AVS_FilterInfo::get_frame", offsetof(AVS_FilterInfo, get_frame), 64)                         \
  X("AVS_FilterInfo::get_parity", offsetof(AVS_FilterInfo, get_parity), 72)                       \
  X("AVS_FilterInfo::get_audio", offsetof(AVS_FilterInfo, get_audio), 80)                         \
  X("AVS_FilterInfo::set_cache_hints", offsetof(AVS_FilterInfo, set_cache_hints), 88)             \
  X("AVS_FilterInfo::free_filter", offsetof(AVS_FilterInfo, free_filter), 96)                     \
  X("AVS_FilterInfo::error", offsetof(AVS_FilterInfo, error), 104)                                \
  X("AVS_FilterInfo::user_data", offsetof(AVS_FilterInfo, user_data), 112)                        \
  X("FRAME_ALIGN", FRAME_ALIGN, 64)                                                               \
  X("AVS_FRAME_ALIGN", AVS_FRAME_ALIGN, 64)                                                       \
  X("AVS_DEFAULT_PLANE", AVS_DEFAULT_PLANE, 0)                                                    \
  X("AVS_PLANAR_Y", AVS_PLANAR_Y, 1)                                                              \
  X("AVS_PLANAR_U", AVS_PLANAR_U, 2)                                                              \
  X("AVS_PLANAR_V", AVS_PLANAR_V, 4)                                                              \
  X("AVS_CS_BGR32", (unsigned)AVS_CS_BGR32, 0x50000002u)                                          \
  X("AVS_CS_YV12", (unsigned)AVS_CS_YV12, 0xA0000008u)                                            \
  X("AVS_CS_I420", (unsigned)AVS_CS_I420, 0xA0000010u)                                            \
  X("AVS_CS_YV16", (unsigned)AVS_CS_YV16, 0xA0000308u)                                            \
  X("AVS_CS_YV24", (unsigned)AVS_CS_YV24, 0xA000030Bu)                                            \
  X("AVS_CS_Y8", (unsigned)AVS_CS_Y8, 0xE0000000u)                                                \
  X("AVS_CACHE_GET_MTMODE", AVS_CACHE_GET_MTMODE, 509)                                            \
  X("sizeof AVS_CS_YV12", sizeof(AVS_CS_YV12), sizeof(int))                                       \
  X("AVS_CS_YV12 is negative", AVS_CS_YV12 < 0, 1)                                                \
  X("AVS_CS_Y8 is negative", AVS_CS_Y8 < 0, 1)

/* One entry as the C compiler computed it. It is declared here so that the C array and the C++
   test that reads it share one layout. */
struct LevelwiseCLayoutEntry {
  /* The entry's name string, compared with the C++ entry at the same index. */
  const char* name;
  /* The expression's value under the C compiler, converted to size_t. The "is negative" entries
     give 0 or 1. The expected number is not stored here, since the C++ side already has it. */
  size_t value;
};

#ifdef __cplusplus
extern "C" {
#endif
/* The entries' values as the C compiler sees them (c_header_check.c). */
extern const struct LevelwiseCLayoutEntry levelwise_c_compiler_layout[];
/* Computed in C as sizeof array / sizeof element. The C++ test asserts it equals its own entry
   count before indexing, so it never reads past the C array. */
extern const size_t levelwise_c_compiler_layout_count;
#ifdef __cplusplus
}
#endif

#endif
