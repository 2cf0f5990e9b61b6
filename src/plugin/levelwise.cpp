#include "plugin/levelwise.h"

#include "plugin/colour_paths.h"
#include "plugin/registration.h"

namespace plugin {
namespace {

// A frame as the colour-space paths ask the host about it.
struct HostFrame {
  const PVideoFrame& frame;
  const uint8_t* ReadPtr(int plane) const { return frame->GetReadPtr(plane); }
  uint8_t* WritePtr(int plane) const { return frame->GetWritePtr(plane); }
  int Pitch(int plane) const { return frame->GetPitch(plane); }
};

// The argument array as the settings reading asks the host about it.
struct HostArguments {
  const AVSValue& args;
  const char* String(int i, const char* def) const { return args[i].AsString(def); }
  int Int(int i, int def) const { return args[i].AsInt(def); }
  double Float(int i, float def) const { return args[i].AsFloat(def); }
};

}  // namespace

// settings_test pins the values.
correction::FilterSettings ReadFilterSettings(const AVSValue& args) {
  return correction::SettingsFromArguments(HostArguments{args});
}

// Every argument is read before the format is tested; only RGB32 and YV12
// pass, and IsYV12 is asked only when IsRGB32 fails (formats_test).
Levelwise::Levelwise(PClip source, AVSValue args, IScriptEnvironment* env)
    : GenericVideoFilter(source), correction(ReadFilterSettings(args)) {
  if (vi.IsRGB32()) {
    is_rgb32 = true;
  } else if (vi.IsYV12()) {
    is_rgb32 = false;
  } else {
    env->ThrowError(kColourFormatError);
  }
}

PVideoFrame __stdcall Levelwise::GetFrame(int n, IScriptEnvironment* env) {
  std::lock_guard<std::mutex> lock(request_lock);
  PVideoFrame source = child->GetFrame(n, env);
  PVideoFrame output = env->NewVideoFrame(vi, 64);
  const HostFrame source_frame{source};
  const HostFrame output_frame{output};
  if (is_rgb32) {
    ProcessRGB32(correction, vi.width, vi.height, source_frame, output_frame);
  } else {
    ProcessYV12(correction, vi.width, vi.height, source_frame, output_frame);
  }
  return output;
}

AVSValue __cdecl CreateLevelwise(AVSValue args, void*, IScriptEnvironment* env) {
  IClip* filter = new Levelwise(args[0].AsClip(), args, env);
  return AVSValue(filter);
}

}  // namespace plugin
