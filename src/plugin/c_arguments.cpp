#include "plugin/c_arguments.h"

#include "correction/filter_settings.h"

namespace plugin::c_api {
namespace {

struct CArguments {
  const AVS_Value& args;
  const char* String(int i, const char* def) const {
    return ReadString(avs_array_elt(args, i), def);
  }
  int Int(int i, int def) const { return ReadInt(avs_array_elt(args, i), def); }
  double Float(int i, float def) const { return ReadFloat(avs_array_elt(args, i), def); }
};

// The 64-bit members exist on 64-bit targets only, and only there can a host
// send 'd' and 'l'.
template <class Value>
bool ReadWide(const Value& v, double& value) {
  if constexpr (requires { v.d.double_pt; }) {
    if (v.type == 'd') value = v.d.double_pt;
    if (v.type == 'l') value = static_cast<double>(v.d.longlong);
    return v.type == 'd' || v.type == 'l';
  }
  return false;
}

template <class Value>
bool ReadWide(const Value& v, int& value) {
  if constexpr (requires { v.d.longlong; }) {
    // As the host converts for the C++ build: the low 32 bits.
    if (v.type == 'l') value = static_cast<int>(v.d.longlong);
    return v.type == 'l';
  }
  return false;
}

}  // namespace

const char* ReadString(const AVS_Value& v, const char* def) {
  return v.type == 's' ? v.d.string : def;
}

int ReadInt(const AVS_Value& v, int def) {
  if (v.type == 'i') return v.d.integer;
  int wide = 0;
  return ReadWide(v, wide) ? wide : def;
}

double ReadFloat(const AVS_Value& v, float def) {
  if (v.type == 'f') return v.d.floating_pt;
  if (v.type == 'i') return v.d.integer;
  double wide = 0.0;
  return ReadWide(v, wide) ? wide : def;
}

correction::FilterSettings ReadFilterSettings(const AVS_Value& args) {
  return correction::SettingsFromArguments(CArguments{args});
}

}  // namespace plugin::c_api
