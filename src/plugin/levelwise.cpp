#include "plugin/levelwise.h"

#include "plugin/colour_paths.h"

namespace plugin {
namespace {

// A frame as the colour-space paths ask the host about it.
struct HostFrame {
  const PVideoFrame& frame;
  const uint8_t* ReadPtr(int plane) const { return frame->GetReadPtr(plane); }
  uint8_t* WritePtr(int plane) const { return frame->GetWritePtr(plane); }
  int Pitch(int plane) const { return frame->GetPitch(plane); }
};

}  // namespace

using correction::FilterSettings;

// Each argument is read once, in argument order, with its typed read and
// default: the host sees exactly these calls (settings_test pins the values).
FilterSettings ReadFilterSettings(const AVSValue& args) {
  const FilterSettings& defaults = correction::kDefaultSettings;
  FilterSettings settings;
  settings.measure_mode =
      correction::ParseMeasureMode(args[1].AsString(correction::kMeasureKeywords[0]));
  settings.min = args[2].AsInt(defaults.min);
  settings.max = args[3].AsInt(defaults.max);
  settings.dynamicity = args[4].AsInt(defaults.dynamicity);
  settings.scene = args[5].AsInt(defaults.scene);
  settings.start = args[6].AsInt(defaults.start);
  settings.end = args[7].AsInt(defaults.end);
  // The defaults go to the host as single-precision values, which it widens.
  settings.start_angle = args[8].AsFloat(correction::kDefaultStartAngle);
  settings.end_angle = args[9].AsFloat(correction::kDefaultEndAngle);
  return settings;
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
    env->ThrowError("Levelwise: input colorspace must be RGB32 or YV12.");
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
