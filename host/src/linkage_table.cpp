// The host's linkage table, and the host's own AVS_linkage pointing at it so
// that host code using the header's inline operations reaches the same
// implementations as a plug-in does.
#include "avisynth.h"

namespace {

constexpr AVS_Linkage kLinkage = {
    sizeof(AVS_Linkage),

    &VideoInfo::HasVideoImpl,
    &VideoInfo::IsRGBImpl,
    &VideoInfo::IsRGB24Impl,
    &VideoInfo::IsRGB32Impl,
    &VideoInfo::IsYUVImpl,
    &VideoInfo::IsYUY2Impl,
    &VideoInfo::IsYV12Impl,
    &VideoInfo::IsY8Impl,
    &VideoInfo::IsPlanarImpl,

    &VideoFrame::GetPitchImpl,
    &VideoFrame::GetRowSizeImpl,
    &VideoFrame::GetHeightImpl,
    &VideoFrame::GetReadPtrImpl,
    &VideoFrame::GetWritePtrImpl,

    &PClip::ConstructDefaultImpl,
    &PClip::ConstructCopyImpl,
    &PClip::ConstructFromClipImpl,
    &PClip::AssignClipImpl,
    &PClip::AssignCopyImpl,
    &PClip::DestroyImpl,

    &PVideoFrame::ConstructDefaultImpl,
    &PVideoFrame::ConstructCopyImpl,
    &PVideoFrame::ConstructFromFrameImpl,
    &PVideoFrame::AssignFrameImpl,
    &PVideoFrame::AssignCopyImpl,
    &PVideoFrame::DestroyImpl,

    &AVSValue::ConstructVoidImpl,
    &AVSValue::ConstructClipImpl,
    &AVSValue::ConstructPClipImpl,
    &AVSValue::ConstructBoolImpl,
    &AVSValue::ConstructIntImpl,
    &AVSValue::ConstructFloatImpl,
    &AVSValue::ConstructDoubleImpl,
    &AVSValue::ConstructStringImpl,
    &AVSValue::ConstructArrayImpl,
    &AVSValue::ConstructArrayRefImpl,
    &AVSValue::ConstructCopyImpl,
    &AVSValue::DestroyImpl,
    &AVSValue::AssignImpl,
    &AVSValue::IndexImpl,
    &AVSValue::ArraySizeImpl,
    &AVSValue::DefinedImpl,
    &AVSValue::IsClipImpl,
    &AVSValue::IsBoolImpl,
    &AVSValue::IsIntImpl,
    &AVSValue::IsFloatImpl,
    &AVSValue::IsStringImpl,
    &AVSValue::IsArrayImpl,
    &AVSValue::AsClipImpl,
    &AVSValue::AsIntImpl,
    &AVSValue::AsFloatImpl,
    &AVSValue::AsStringImpl,
    &AVSValue::AsBoolImpl,
};

}  // namespace

const AVS_Linkage* AVS_linkage = &kLinkage;

namespace embedded_host {
const AVS_Linkage* Linkage() {
  return &kLinkage;
}
}  // namespace embedded_host
