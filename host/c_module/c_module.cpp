// The C module: the host's C functions exported by name, as a host library
// exports them, each forwarding to the table the embedded host attached.
// A C plug-in finds its host by looking these names up among the loaded
// modules (see c_function_table.h).
//
// Built once as the host's module and once per name in
// EMBEDDED_HOST_C_MODULE_VARIANTS with that function renamed away (the build
// defines the name as name_hidden), to stand for a host that lacks it.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "c_function_table.h"

#if defined(_WIN32)
#define EMBEDDED_HOST_C_EXPORT extern "C" __declspec(dllexport)
#else
#define EMBEDDED_HOST_C_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

std::atomic<const embedded_host::CFunctionTable*> attached{nullptr};

// A plug-in can only be started after the host attached, so this is a
// mistake in the program that loaded the module.
const embedded_host::CFunctionTable& Table() {
  const embedded_host::CFunctionTable* table = attached.load();
  if (!table) {
    std::fputs("embedded host: the C module was called before a host attached to it\n", stderr);
    std::abort();
  }
  return *table;
}

}  // namespace

EMBEDDED_HOST_C_EXPORT void embedded_host_attach(const embedded_host::CFunctionTable* table) {
  attached = table;
}

EMBEDDED_HOST_C_EXPORT int AVSC_CC avs_add_function(AVS_ScriptEnvironment* env, const char* name,
                                                    const char* params, AVS_ApplyFunc apply,
                                                    void* user_data) {
  return Table().avs_add_function(env, name, params, apply, user_data);
}

EMBEDDED_HOST_C_EXPORT const char* AVSC_CC avs_get_error(AVS_ScriptEnvironment* env) {
  return Table().avs_get_error(env);
}

EMBEDDED_HOST_C_EXPORT char* AVSC_CC avs_save_string(AVS_ScriptEnvironment* env, const char* s,
                                                     int length) {
  return Table().avs_save_string(env, s, length);
}

EMBEDDED_HOST_C_EXPORT void AVSC_CC avs_set_to_clip(AVS_Value* v, AVS_Clip* c) {
  Table().avs_set_to_clip(v, c);
}

EMBEDDED_HOST_C_EXPORT void AVSC_CC avs_copy_value(AVS_Value* dest, AVS_Value src) {
  Table().avs_copy_value(dest, src);
}

EMBEDDED_HOST_C_EXPORT void AVSC_CC avs_release_value(AVS_Value v) {
  Table().avs_release_value(v);
}

EMBEDDED_HOST_C_EXPORT AVS_Clip* AVSC_CC avs_take_clip(AVS_Value v, AVS_ScriptEnvironment* env) {
  return Table().avs_take_clip(v, env);
}

EMBEDDED_HOST_C_EXPORT void AVSC_CC avs_release_clip(AVS_Clip* c) {
  Table().avs_release_clip(c);
}

EMBEDDED_HOST_C_EXPORT AVS_Clip* AVSC_CC avs_copy_clip(AVS_Clip* c) {
  return Table().avs_copy_clip(c);
}

EMBEDDED_HOST_C_EXPORT const AVS_VideoInfo* AVSC_CC avs_get_video_info(AVS_Clip* c) {
  return Table().avs_get_video_info(c);
}

EMBEDDED_HOST_C_EXPORT int AVSC_CC avs_get_version(AVS_Clip* c) {
  return Table().avs_get_version(c);
}

EMBEDDED_HOST_C_EXPORT const char* AVSC_CC avs_clip_get_error(AVS_Clip* c) {
  return Table().avs_clip_get_error(c);
}

EMBEDDED_HOST_C_EXPORT AVS_Clip* AVSC_CC avs_new_c_filter(AVS_ScriptEnvironment* e,
                                                          AVS_FilterInfo** fi, AVS_Value child,
                                                          int store_child) {
  return Table().avs_new_c_filter(e, fi, child, store_child);
}

EMBEDDED_HOST_C_EXPORT AVS_VideoFrame* AVSC_CC avs_get_frame(AVS_Clip* c, int n) {
  return Table().avs_get_frame(c, n);
}

EMBEDDED_HOST_C_EXPORT AVS_VideoFrame* AVSC_CC avs_new_video_frame_a(AVS_ScriptEnvironment* env,
                                                                     const AVS_VideoInfo* vi,
                                                                     int align) {
  return Table().avs_new_video_frame_a(env, vi, align);
}

EMBEDDED_HOST_C_EXPORT int AVSC_CC avs_get_pitch_p(const AVS_VideoFrame* p, int plane) {
  return Table().avs_get_pitch_p(p, plane);
}

EMBEDDED_HOST_C_EXPORT int AVSC_CC avs_get_row_size_p(const AVS_VideoFrame* p, int plane) {
  return Table().avs_get_row_size_p(p, plane);
}

EMBEDDED_HOST_C_EXPORT int AVSC_CC avs_get_height_p(const AVS_VideoFrame* p, int plane) {
  return Table().avs_get_height_p(p, plane);
}

EMBEDDED_HOST_C_EXPORT const BYTE* AVSC_CC avs_get_read_ptr_p(const AVS_VideoFrame* p, int plane) {
  return Table().avs_get_read_ptr_p(p, plane);
}

EMBEDDED_HOST_C_EXPORT BYTE* AVSC_CC avs_get_write_ptr_p(const AVS_VideoFrame* p, int plane) {
  return Table().avs_get_write_ptr_p(p, plane);
}

EMBEDDED_HOST_C_EXPORT int AVSC_CC avs_is_writable(const AVS_VideoFrame* p) {
  return Table().avs_is_writable(p);
}

EMBEDDED_HOST_C_EXPORT void AVSC_CC avs_release_video_frame(AVS_VideoFrame* f) {
  Table().avs_release_video_frame(f);
}

EMBEDDED_HOST_C_EXPORT int AVSC_CC avs_is_yv12(const AVS_VideoInfo* p) {
  return Table().avs_is_yv12(p);
}

// Every export has exactly the type of the header's pointer type.
#define EMBEDDED_HOST_C_CHECK_EXPORT(name)                    \
  static_assert(std::is_same_v<decltype(&name), name##_func>, \
                #name " is exported with the host's type");
EMBEDDED_HOST_C_FUNCTIONS(EMBEDDED_HOST_C_CHECK_EXPORT)
