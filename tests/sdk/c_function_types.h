// The host functions of the C interface with their exact types, as a plug-in
// calls them: (name, pointer type). Checked against the header's
// declarations and against its pointer types, name_func.
#ifndef LEVELWISE_TESTS_SDK_C_FUNCTION_TYPES_H
#define LEVELWISE_TESTS_SDK_C_FUNCTION_TYPES_H

// Each X(name, type) entry pairs a host function with its exact pointer type, calling convention
// AVSC_CC included. c_declarations_check.cpp compares the type with decltype(&name), and
// c_layout_test.cpp compares it with the header's name_func typedef. A new entry therefore needs
// both a declaration and a typedef, or the build fails. Any difference fails too: a return type, a
// parameter's const, or the trailing ... of avs_sprintf. The commas inside a type's parentheses do
// not split the macro argument.
#define LEVELWISE_C_FUNCTION_TYPES(X)                                                      \
  X(avs_add_function,                                                                      \
    int(AVSC_CC*)(AVS_ScriptEnvironment*, const char*, const char*, AVS_ApplyFunc, void*)) \
  X(avs_get_error, const char*(AVSC_CC*)(AVS_ScriptEnvironment*))                          \
  X(avs_save_string, char*(AVSC_CC*)(AVS_ScriptEnvironment*, const char*, int))            \
  X(avs_sprintf, char*(AVSC_CC*)(AVS_ScriptEnvironment*, const char*, ...))                \
  X(avs_set_to_clip, void(AVSC_CC*)(AVS_Value*, AVS_Clip*))                                \
  X(avs_copy_value, void(AVSC_CC*)(AVS_Value*, AVS_Value))                                 \
  X(avs_release_value, void(AVSC_CC*)(AVS_Value))                                          \
  X(avs_take_clip, AVS_Clip*(AVSC_CC*)(AVS_Value, AVS_ScriptEnvironment*))                 \
  X(avs_release_clip, void(AVSC_CC*)(AVS_Clip*))                                           \
  X(avs_copy_clip, AVS_Clip*(AVSC_CC*)(AVS_Clip*))                                         \
  X(avs_get_video_info, const AVS_VideoInfo*(AVSC_CC*)(AVS_Clip*))                         \
  X(avs_get_version, int(AVSC_CC*)(AVS_Clip*))                                             \
  X(avs_clip_get_error, const char*(AVSC_CC*)(AVS_Clip*))                                  \
  X(avs_new_c_filter,                                                                      \
    AVS_Clip*(AVSC_CC*)(AVS_ScriptEnvironment*, AVS_FilterInfo**, AVS_Value, int))         \
  X(avs_get_frame, AVS_VideoFrame*(AVSC_CC*)(AVS_Clip*, int))                              \
  X(avs_new_video_frame_a,                                                                 \
    AVS_VideoFrame*(AVSC_CC*)(AVS_ScriptEnvironment*, const AVS_VideoInfo*, int))          \
  X(avs_get_pitch_p, int(AVSC_CC*)(const AVS_VideoFrame*, int))                            \
  X(avs_get_row_size_p, int(AVSC_CC*)(const AVS_VideoFrame*, int))                         \
  X(avs_get_height_p, int(AVSC_CC*)(const AVS_VideoFrame*, int))                           \
  X(avs_get_read_ptr_p, const BYTE*(AVSC_CC*)(const AVS_VideoFrame*, int))                 \
  X(avs_get_write_ptr_p, BYTE*(AVSC_CC*)(const AVS_VideoFrame*, int))                      \
  X(avs_is_writable, int(AVSC_CC*)(const AVS_VideoFrame*))                                 \
  X(avs_release_video_frame, void(AVSC_CC*)(AVS_VideoFrame*))                              \
  X(avs_is_yv12, int(AVSC_CC*)(const AVS_VideoInfo*))

#endif
