// Levelwise: automatic brightness-range correction, frame by frame.
//
// For each requested frame the filter counts the source's sample levels,
// finds its black and white point and a measured level (the brightest level,
// the mean or the median), and looks up where the target curve wants that
// level to go. That gives a black point and a gain which stretch the frame's
// range towards [min, max]. Within a scene (while the coarse histogram stays
// close to the previous frame's) the black point and gain are blended with
// the previous frame's, so the correction does not flicker; a scene cut takes
// the frame's own values. The output is written through a 256-entry level map
// (and, for YV12, a chroma map with the same gain around neutral grey).
//
// This file is the host glue: argument reading, creation, and the frame
// request, which hands the host's frames to the colour-space paths
// (colour_paths.h).
#ifndef LEVELWISE_PLUGIN_LEVELWISE_H
#define LEVELWISE_PLUGIN_LEVELWISE_H

#include <mutex>

#include "avisynth.h"
#include "correction/filter_settings.h"
#include "correction/frame_correction.h"

namespace plugin {

class Levelwise : public GenericVideoFilter {
 public:
  Levelwise(PClip source, AVSValue args, IScriptEnvironment* env);

  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override;

 private:
  bool is_rgb32 = false;
  correction::FrameCorrection correction;
  // Every request reads the history and overwrites it, so requests on one
  // object are served one at a time, should a host call it from several
  // threads.
  std::mutex request_lock;
};

// Reads the script arguments of Levelwise (position 0 is the clip) with their
// defaults. No value is range-checked.
correction::FilterSettings ReadFilterSettings(const AVSValue& args);

// The creation function of the script function Levelwise: one filter object
// per script call, handed to the host as a clip value.
AVSValue __cdecl CreateLevelwise(AVSValue args, void* user_data, IScriptEnvironment* env);

}  // namespace plugin

#endif
