// The script arguments of Levelwise as the C interface hands them over, read
// into the same settings as the C++ build reads.
//
// The readers check each value's type themselves instead of using the
// header's avs_as_int and avs_as_float: an interface-12 host gives a plug-in
// started through avisynth_c_plugin_init2 doubles ('d') and 64-bit ints ('l'),
// which the interface-10 header's readers misread. Reading them here gives
// the values the C++ build gets from the same host: a double as it is, a
// 32-bit float widened.
#ifndef LEVELWISE_PLUGIN_C_ARGUMENTS_H
#define LEVELWISE_PLUGIN_C_ARGUMENTS_H

#include "avisynth_c.h"
#include "correction/filter_settings.h"

namespace plugin::c_api {

// Each gives `def` for an absent value ('v') and for a value of a type the
// signature does not allow there (the host never sends one).
const char* ReadString(const AVS_Value& v, const char* def);
int ReadInt(const AVS_Value& v, int def);
double ReadFloat(const AVS_Value& v, float def);

// `args` is the argument array; position 0 is the clip.
correction::FilterSettings ReadFilterSettings(const AVS_Value& args);

}  // namespace plugin::c_api

#endif
