// A source frame's statistics, and the planes of a frame as the planar paths
// see them.
#include "plugin/vapoursynth/levelwise_vs.h"

namespace plugin::vs {

namespace {

// _ColorRange 1 marks limited range; 0, another value or none keeps full.
bool MarkedLimitedRange(const VSFrame* frame, const VSAPI* vsapi) {
  // mapGetInt sets error when the key is absent, so an untagged frame counts as full range; index
  // 0 is the first value.
  int error = 0;
  const int64_t range =
      vsapi->mapGetInt(vsapi->getFramePropertiesRO(frame), "_ColorRange", 0, &error);
  return !error && range == 1;
}

}  // namespace

// Each plane keeps the pointer, stride and size the core reports for it, so subsampled chroma
// planes keep their smaller width and height.
SourcePlanes ReadPlanes(const VSFrame* frame, const VSAPI* vsapi) {
  SourcePlanes planes{};
  for (int plane = 0; plane < 3; ++plane) {
    planes[plane] = {vsapi->getReadPtr(frame, plane), vsapi->getStride(frame, plane),
                     vsapi->getFrameWidth(frame, plane), vsapi->getFrameHeight(frame, plane)};
  }
  return planes;
}

// Same layout as ReadPlanes, but with write pointers into a frame this request owns.
OutputPlanes WritePlanes(VSFrame* frame, const VSAPI* vsapi) {
  OutputPlanes planes{};
  for (int plane = 0; plane < 3; ++plane) {
    planes[plane] = {vsapi->getWritePtr(frame, plane), vsapi->getStride(frame, plane),
                     vsapi->getFrameWidth(frame, plane), vsapi->getFrameHeight(frame, plane)};
  }
  return planes;
}

void RecordStatistics(LevelwiseClip& clip, int k, const VSFrame* source, VSCore* core,
                      const VSAPI* vsapi) {
  // A frame already in the memo is not measured again.
  if (clip.memo.HasStatistics(k)) return;
  const bool limited = MarkedLimitedRange(source, vsapi);
  // The measure mode comes from the settings for this frame's range, so limited and full frames
  // may be measured differently.
  const correction::FrameStatistics stats = PlanarStatistics(
      clip.layout, ReadPlanes(source, vsapi), clip.memo.Settings(limited).measure_mode);
  clip.memo.StoreStatistics(k, stats, limited);
  // exchange(true) returns the previous flag, so the note is logged only for the first limited
  // frame, across all threads; an empty note is never logged.
  if (limited && !clip.limited_range_note.empty() && !clip.limited_range_noted.exchange(true)) {
    vsapi->logMessage(mtInformation, clip.limited_range_note.c_str(), core);
  }
}

}  // namespace plugin::vs
