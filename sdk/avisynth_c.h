/* Plug-in C interface of the frame server: plain C structs, opaque handles
 * and function pointers, so that a plug-in built by one compiler loads in a
 * host built by another.
 *
 * Interface version 10 by default. Defining LEVELWISE_AVSC_INTERFACE_VERSION
 * as 12 before the include gives what a version-12 host's header adds: the
 * second entry point avisynth_c_plugin_init2, the 64-bit value types 'd' and
 * 'l' in the inline readers, and the AVS_MT_* mode names; it also hides the
 * plane-less frame helpers unless AVSC_ALLOW_DEPRECATED is defined. Layouts,
 * values and host functions are the same in both.
 *
 * Host functions are declared with AVSC_API(ret, name). By default that is a
 * function imported from the host. With AVSC_NO_DECLSPEC defined before the
 * include it is only a pointer type, name_func, for a plug-in that looks the
 * functions up at run time; the inline helpers that call host functions are
 * then left out. Everything else here is inline and needs no host.
 *
 * tests/sdk/c_layout_test.cpp pins every size, offset and value below.
 */
#ifndef LEVELWISE_SDK_AVISYNTH_C_H
#define LEVELWISE_SDK_AVISYNTH_C_H

#ifndef LEVELWISE_AVSC_INTERFACE_VERSION
#define LEVELWISE_AVSC_INTERFACE_VERSION 10
#endif

#ifdef __cplusplus
#include <cstdarg>
#include <cstddef>
#else
#include <stdarg.h>
#include <stddef.h>
#endif
#include <stdbool.h>
#include <stdint.h>

/* Where the header is compiled; plug-ins must not define these names. */
#if defined(_WIN32)
#define AVS_WINDOWS
#else
#define AVS_POSIX
#if defined(__linux__)
#define AVS_LINUX
#endif
#endif

#if defined(__x86_64__) || defined(_M_X64) || defined(_M_AMD64)
#define X86_64
#elif defined(__i386__) || defined(_M_IX86)
#define X86_32
#endif

#if defined(__clang__)
#define CLANG
#elif defined(__GNUC__)
#define GCC
#elif defined(_MSC_VER)
#define MSVC
#endif

#if defined(_MSC_VER)
#define AVS_FORCEINLINE __forceinline
#define AVS_RESTRICT __restrict
#else
#define AVS_FORCEINLINE inline __attribute__((always_inline))
#define AVS_RESTRICT __restrict__
#endif

/* Every interface function and callback is __stdcall on Windows, which only
 * changes anything on 32-bit x86. */
#ifdef AVS_WINDOWS
#ifndef AVSC_USE_STDCALL
#define AVSC_USE_STDCALL 1
#endif
#else
#define __declspec(x)
#endif

#ifdef AVSC_USE_STDCALL
#define AVSC_CC __stdcall
#else
#define AVSC_CC
#endif

#define AVSC_INLINE static __inline

#ifdef __cplusplus
#define AVSC_EXPORT extern "C" __declspec(dllexport)
#define LEVELWISE_AVSC_EXTERN_C extern "C"
#else
#define AVSC_EXPORT __declspec(dllexport)
#define LEVELWISE_AVSC_EXTERN_C
#endif

#ifdef AVSC_NO_DECLSPEC
#define AVSC_API(ret, name) typedef ret(AVSC_CC* name##_func)
#else
#define AVSC_API(ret, name) LEVELWISE_AVSC_EXTERN_C __declspec(dllimport) ret AVSC_CC name
#endif

typedef uint8_t BYTE;

/* The C++ interface's header declares the same enumerator: a host that
 * serves both interfaces includes that header first. */
#ifndef LEVELWISE_SDK_AVISYNTH_H
enum { AVISYNTH_INTERFACE_VERSION = LEVELWISE_AVSC_INTERFACE_VERSION };
#endif

#define FRAME_ALIGN 64
enum { AVS_FRAME_ALIGN = FRAME_ALIGN };

/* Plane selectors. */
enum { AVS_DEFAULT_PLANE = 0, AVS_PLANAR_Y = 1, AVS_PLANAR_U = 2, AVS_PLANAR_V = 4 };

/* pixel_type values. The ones with bit 31 set are negative ints, so that
 * vi->pixel_type compares equal to them. */
enum {
  AVS_CS_BGR32 = 0x50000002,
  AVS_CS_YV12 = (int)0xA0000008,
  AVS_CS_I420 = (int)0xA0000010,
  AVS_CS_YV16 = (int)0xA0000308,
  AVS_CS_YV24 = (int)0xA000030B,
  AVS_CS_Y8 = (int)0xE0000000
};

/* The cache-hint code by which a host asks a filter for its threading mode. */
enum { AVS_CACHE_GET_MTMODE = 509 };

#if LEVELWISE_AVSC_INTERFACE_VERSION >= 12
/* Answers to AVS_CACHE_GET_MTMODE; 0 declares nothing. */
enum { AVS_MT_NICE_FILTER = 1, AVS_MT_MULTI_INSTANCE = 2, AVS_MT_SERIALIZED = 3 };
#endif

typedef struct AVS_Clip AVS_Clip;
typedef struct AVS_ScriptEnvironment AVS_ScriptEnvironment;
/* Owned by the host; a plug-in reaches a frame only through host functions. */
typedef struct AVS_VideoFrame AVS_VideoFrame;

/* The bytes of the C++ interface's script value: 16 bytes on x86-64, 8 on
 * x86. The 64-bit members exist on 64-bit targets only. */
typedef struct AVS_Value AVS_Value;
struct AVS_Value {
  short type; /* 'a' 'c' 'b' 'i' 'f' 's' 'v' 'n' 'e', and 'd' 'l' since interface 11 */
  short array_size;
  union {
    void* clip;
    char boolean;
    int integer;
    float floating_pt;
    const char* string;
    const AVS_Value* array;
    void* function;
#if INTPTR_MAX > INT32_MAX
    int64_t longlong;
    double double_pt;
#endif
  } d;
};

/* The C++ interface's VideoInfo, byte for byte (48 bytes). */
typedef struct AVS_VideoInfo {
  int width, height;
  unsigned fps_numerator, fps_denominator;
  int num_frames;
  int pixel_type;
  int audio_samples_per_second;
  int sample_type;
  int64_t num_audio_samples;
  int nchannels;
  int image_type;
} AVS_VideoInfo;

/* The record the host keeps per C filter (120 bytes on x86-64, 88 on x86). */
typedef struct AVS_FilterInfo AVS_FilterInfo;
struct AVS_FilterInfo {
  AVS_Clip* child;
  AVS_VideoInfo vi;
  AVS_ScriptEnvironment* env;
  AVS_VideoFrame*(AVSC_CC* get_frame)(AVS_FilterInfo*, int n);
  int(AVSC_CC* get_parity)(AVS_FilterInfo*, int n);
  int(AVSC_CC* get_audio)(AVS_FilterInfo*, void* buf, int64_t start, int64_t count);
  int(AVSC_CC* set_cache_hints)(AVS_FilterInfo*, int cachehints, int frame_range);
  void(AVSC_CC* free_filter)(AVS_FilterInfo*);
  const char* error;
  void* user_data;
};

typedef AVS_Value(AVSC_CC* AVS_ApplyFunc)(AVS_ScriptEnvironment* env, AVS_Value args,
                                          void* user_data);

static const AVS_Value avs_void = {'v', 0, {0}};

/* Value tests and reads: no host call, no defaults. */
AVSC_INLINE int avs_defined(AVS_Value v) {
  return v.type != 'v';
}
AVSC_INLINE int avs_is_clip(AVS_Value v) {
  return v.type == 'c';
}
AVSC_INLINE int avs_is_bool(AVS_Value v) {
  return v.type == 'b';
}
AVSC_INLINE int avs_is_int(AVS_Value v) {
  return v.type == 'i';
}
AVSC_INLINE int avs_is_float(AVS_Value v) {
#if LEVELWISE_AVSC_INTERFACE_VERSION >= 12
  return v.type == 'f' || v.type == 'i' || v.type == 'd' || v.type == 'l';
#else
  return v.type == 'f' || v.type == 'i';
#endif
}
AVSC_INLINE int avs_is_string(AVS_Value v) {
  return v.type == 's';
}
AVSC_INLINE int avs_is_array(AVS_Value v) {
  return v.type == 'a';
}
AVSC_INLINE int avs_is_error(AVS_Value v) {
  return v.type == 'e';
}

AVSC_INLINE int avs_as_bool(AVS_Value v) {
  return v.d.boolean;
}
AVSC_INLINE int avs_as_int(AVS_Value v) {
#if LEVELWISE_AVSC_INTERFACE_VERSION >= 12 && INTPTR_MAX > INT32_MAX
  if (v.type == 'l') return (int)v.d.longlong;
#endif
  return v.d.integer;
}
/* An int is converted. Anything else is read as the 32-bit float: before
 * interface 12, a 'd' value reads as garbage here. */
AVSC_INLINE double avs_as_float(AVS_Value v) {
  if (v.type == 'i') return (double)v.d.integer;
#if LEVELWISE_AVSC_INTERFACE_VERSION >= 12 && INTPTR_MAX > INT32_MAX
  if (v.type == 'd') return v.d.double_pt;
  if (v.type == 'l') return (double)v.d.longlong;
#endif
  return (double)v.d.floating_pt;
}
/* Null unless a string or an error. */
AVSC_INLINE const char* avs_as_string(AVS_Value v) {
  return v.type == 's' || v.type == 'e' ? v.d.string : 0;
}
/* 1 for a value that is not an array. */
AVSC_INLINE int avs_array_size(AVS_Value v) {
  return v.type == 'a' ? v.array_size : 1;
}
/* A plain copy of the element (no reference taken); the value itself when it
 * is not an array. */
AVSC_INLINE AVS_Value avs_array_elt(AVS_Value v, int index) {
  return v.type == 'a' ? v.d.array[index] : v;
}

/* Making plain values: no reference is taken, a string is not copied. */
AVSC_INLINE AVS_Value avs_new_value_bool(int v0) {
  AVS_Value v = {'b', 0, {0}};
  v.d.boolean = (char)(v0 != 0);
  return v;
}
AVSC_INLINE AVS_Value avs_new_value_int(int v0) {
  AVS_Value v = {'i', 0, {0}};
  v.d.integer = v0;
  return v;
}
AVSC_INLINE AVS_Value avs_new_value_float(float v0) {
  AVS_Value v = {'f', 0, {0}};
  v.d.floating_pt = v0;
  return v;
}
AVSC_INLINE AVS_Value avs_new_value_string(const char* v0) {
  AVS_Value v = {'s', 0, {0}};
  v.d.string = v0;
  return v;
}
/* Returned from an apply function, makes the host raise a script error with
 * this text, which must outlive the call. */
AVSC_INLINE AVS_Value avs_new_value_error(const char* v0) {
  AVS_Value v = {'e', 0, {0}};
  v.d.string = v0;
  return v;
}

/* Format tests that need no host. */
AVSC_INLINE int avs_has_video(const AVS_VideoInfo* p) {
  return p->width != 0;
}
/* 8-bit packed BGRA. */
AVSC_INLINE int avs_is_rgb32(const AVS_VideoInfo* p) {
  return p->pixel_type == AVS_CS_BGR32;
}

/* Host functions. */
/* clang-format off */
AVSC_API(int, avs_add_function)(AVS_ScriptEnvironment*, const char* name, const char* params,
                                AVS_ApplyFunc apply, void* user_data);
AVSC_API(const char*, avs_get_error)(AVS_ScriptEnvironment*);
AVSC_API(char*, avs_save_string)(AVS_ScriptEnvironment*, const char* s, int length);
AVSC_API(char*, avs_sprintf)(AVS_ScriptEnvironment*, const char* fmt, ...);

AVSC_API(void, avs_set_to_clip)(AVS_Value*, AVS_Clip*);
AVSC_API(void, avs_copy_value)(AVS_Value* dest, AVS_Value src);
AVSC_API(void, avs_release_value)(AVS_Value);

AVSC_API(AVS_Clip*, avs_take_clip)(AVS_Value, AVS_ScriptEnvironment*);
AVSC_API(void, avs_release_clip)(AVS_Clip*);
AVSC_API(AVS_Clip*, avs_copy_clip)(AVS_Clip*);
AVSC_API(const AVS_VideoInfo*, avs_get_video_info)(AVS_Clip*);
AVSC_API(int, avs_get_version)(AVS_Clip*);
AVSC_API(const char*, avs_clip_get_error)(AVS_Clip*);

AVSC_API(AVS_Clip*, avs_new_c_filter)(AVS_ScriptEnvironment* e, AVS_FilterInfo** fi,
                                      AVS_Value child, int store_child);

AVSC_API(AVS_VideoFrame*, avs_get_frame)(AVS_Clip*, int n);
AVSC_API(AVS_VideoFrame*, avs_new_video_frame_a)(AVS_ScriptEnvironment*, const AVS_VideoInfo* vi,
                                                 int align);
AVSC_API(int, avs_get_pitch_p)(const AVS_VideoFrame* p, int plane);
AVSC_API(int, avs_get_row_size_p)(const AVS_VideoFrame* p, int plane);
AVSC_API(int, avs_get_height_p)(const AVS_VideoFrame* p, int plane);
AVSC_API(const BYTE*, avs_get_read_ptr_p)(const AVS_VideoFrame* p, int plane);
AVSC_API(BYTE*, avs_get_write_ptr_p)(const AVS_VideoFrame* p, int plane);
AVSC_API(int, avs_is_writable)(const AVS_VideoFrame* p);
AVSC_API(void, avs_release_video_frame)(AVS_VideoFrame*);

AVSC_API(int, avs_is_yv12)(const AVS_VideoInfo* p);
/* clang-format on */

#ifndef AVSC_NO_DECLSPEC
/* Helpers over host functions, for plug-ins bound to the host at load time. */
AVSC_INLINE AVS_VideoFrame* avs_new_video_frame(AVS_ScriptEnvironment* env,
                                                const AVS_VideoInfo* vi) {
  return avs_new_video_frame_a(env, vi, AVS_FRAME_ALIGN);
}
AVSC_INLINE AVS_Value avs_new_value_clip(AVS_Clip* v0) {
  AVS_Value v = {'v', 0, {0}};
  avs_set_to_clip(&v, v0);
  return v;
}

#if LEVELWISE_AVSC_INTERFACE_VERSION < 12 || defined(AVSC_ALLOW_DEPRECATED)
/* The first plane's values, for code written before planes had selectors. */
AVSC_INLINE int avs_get_pitch(const AVS_VideoFrame* p) {
  return avs_get_pitch_p(p, AVS_DEFAULT_PLANE);
}
AVSC_INLINE int avs_get_row_size(const AVS_VideoFrame* p) {
  return avs_get_row_size_p(p, AVS_DEFAULT_PLANE);
}
AVSC_INLINE int avs_get_height(const AVS_VideoFrame* p) {
  return avs_get_height_p(p, AVS_DEFAULT_PLANE);
}
AVSC_INLINE const BYTE* avs_get_read_ptr(const AVS_VideoFrame* p) {
  return avs_get_read_ptr_p(p, AVS_DEFAULT_PLANE);
}
AVSC_INLINE BYTE* avs_get_write_ptr(const AVS_VideoFrame* p) {
  return avs_get_write_ptr_p(p, AVS_DEFAULT_PLANE);
}
AVSC_INLINE void avs_release_frame(AVS_VideoFrame* f) {
  avs_release_video_frame(f);
}
#endif
#endif

/* The library's entry points, called once when the host loads it: C linkage,
 * exported, AVSC_CC. A version-11 or later host calls ..._init2 when the
 * library has it, and only then hands it 'd' and 'l' values. */
AVSC_EXPORT const char* AVSC_CC avisynth_c_plugin_init(AVS_ScriptEnvironment* env);
#if LEVELWISE_AVSC_INTERFACE_VERSION >= 12
AVSC_EXPORT const char* AVSC_CC avisynth_c_plugin_init2(AVS_ScriptEnvironment* env);
#endif

#endif
