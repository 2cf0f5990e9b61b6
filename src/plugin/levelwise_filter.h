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
#ifndef LEVELWISE_PLUGIN_LEVELWISE_FILTER_H
#define LEVELWISE_PLUGIN_LEVELWISE_FILTER_H

#include <mutex>

#include "avisynth.h"
#include "correction/correction_decision.h"
#include "correction/filter_settings.h"
#include "correction/levels.h"

class Levelwise : public GenericVideoFilter {
 public:
  Levelwise(PClip source, AVSValue args, IScriptEnvironment* env);

  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override;

 private:
  void ProcessRGB32(const PVideoFrame& source, const PVideoFrame& output);
  void ProcessYV12(const PVideoFrame& source, const PVideoFrame& output);

  bool is_rgb32 = false;
  FilterSettings settings;
  TargetCurve target_curve{};
  // Every request reads the history and overwrites it, so requests on one
  // object are serialised, should a host call it from several threads.
  CorrectionHistory history;
  std::mutex request_lock;
};

#endif
