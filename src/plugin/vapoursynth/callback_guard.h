// Nothing may unwind into the core: a getFrame call that throws fails its
// request with the reason, named after the function, and returns no frame.
#ifndef LEVELWISE_PLUGIN_VAPOURSYNTH_CALLBACK_GUARD_H
#define LEVELWISE_PLUGIN_VAPOURSYNTH_CALLBACK_GUARD_H

#include <exception>
#include <string>

#include "VapourSynth4.h"

namespace plugin::vs {

template <class Call>
const VSFrame* Guarded(VSFrameContext* frame_context, const VSAPI* vsapi, Call call) {
  try {
    return call();
  } catch (const std::exception& error) {
    vsapi->setFilterError((std::string("Levelwise: ") + error.what()).c_str(), frame_context);
  } catch (...) {
    vsapi->setFilterError("Levelwise: the frame request failed", frame_context);
  }
  return nullptr;
}

}  // namespace plugin::vs

#endif
