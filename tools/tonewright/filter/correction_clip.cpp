/*
 * Serves each requested frame in three steps. It fetches the source frame and makes an unfilled
 * host frame of the format's geometry. Then correction::CorrectFrame reads the source planes and
 * writes the output planes through correction_, which carries the settings given at construction.
 */
#include "filter/correction_clip.h"

#include "correction/frame_sequence.h"
#include "embedded_host/frames.h"
#include "shared/frame_layout.h"
#include "shared/host_frame_planes.h"

namespace tonewright {

CorrectionClip::CorrectionClip(const PClip& source, const stream::StreamFormat& format,
                               const correction::FilterSettings& settings)
    : source_(source), format_(format), correction_(settings) {}

PVideoFrame __stdcall CorrectionClip::GetFrame(int n, IScriptEnvironment* env) {
  const PVideoFrame source = source_->GetFrame(n, env);
  PVideoFrame output = embedded_host::MakeUnfilledFrame(HostGeometry(format_), {});
  const correction::FramePlanes source_planes = HostFramePlanes(source, format_);
  const correction::OutputFramePlanes output_planes = HostOutputPlanes(output, format_);
  correction::PlainFrame frame{source_planes, &output_planes};
  correction::CorrectFrame(correction_, source_planes.format, frame);
  return output;
}

}  // namespace tonewright
