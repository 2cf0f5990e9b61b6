// The output stage of the per-frame sequence over a frame's planes
// (frame_planes.h): each plane written through the level map or the chroma
// map when the decision applies a correction, else copied unchanged. Deeper
// samples than 8 bits go through tables of their own depth
// (sample_tables.h).
#ifndef LEVELWISE_CORRECTION_FRAME_OUTPUT_H
#define LEVELWISE_CORRECTION_FRAME_OUTPUT_H

#include "correction/filter_settings.h"
#include "correction/frame_correction.h"
#include "correction/frame_planes.h"
#include "correction/kernels.h"

namespace correction {

// The planes that give the levels (frame_planes.h), through the level map
// the decision gives with the settings' min and max: B, G and R of Bgra
// (A copied), each of R, G and B, or Y.
void WriteLevelPlanes(const FrameFormat& format, const PlaneTargets& targets,
                      const CorrectionDecision& decision, const FilterSettings& settings,
                      const KernelSet& kernels);

// U and V of a Yuv frame, through the chroma map of the decision's gain.
void WriteChromaPlanes(const FrameFormat& format, const PlaneTargets& targets,
                       const CorrectionDecision& decision, const KernelSet& kernels);

}  // namespace correction

#endif
