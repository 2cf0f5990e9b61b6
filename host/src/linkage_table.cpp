// The host's linkage table, and the host's own AVS_linkage pointing at it so
// that host code using the header's inline operations reaches the same
// implementations as a plug-in does. Entries for operations the embedded
// host does not serve stay null, like the reserved blocks: Size covers them,
// so a plug-in that called one would fail, and none built here does.
#include "avisynth.h"

namespace {

constexpr AVS_Linkage MakeLinkage() {
  AVS_Linkage table{};
  table.Size = sizeof(AVS_Linkage);

  table.HasVideo = &VideoInfo::HasVideoImpl;
  table.IsRGB = &VideoInfo::IsRGBImpl;
  table.IsRGB24 = &VideoInfo::IsRGB24Impl;
  table.IsRGB32 = &VideoInfo::IsRGB32Impl;
  table.IsYUV = &VideoInfo::IsYUVImpl;
  table.IsYUY2 = &VideoInfo::IsYUY2Impl;
  table.IsYV12 = &VideoInfo::IsYV12Impl;
  table.IsY8 = &VideoInfo::IsY8Impl;
  table.IsPlanar = &VideoInfo::IsPlanarImpl;

  table.GetPitch = &VideoFrame::GetPitchImpl;
  table.GetRowSize = &VideoFrame::GetRowSizeImpl;
  table.GetHeight = &VideoFrame::GetHeightImpl;
  table.VFGetReadPtr = &VideoFrame::GetReadPtrImpl;
  table.VFGetWritePtr = &VideoFrame::GetWritePtrImpl;

  table.PClip_CONSTRUCTOR0 = &PClip::ConstructDefaultImpl;
  table.PClip_CONSTRUCTOR1 = &PClip::ConstructCopyImpl;
  table.PClip_CONSTRUCTOR2 = &PClip::ConstructFromClipImpl;
  table.PClip_OPERATOR_ASSIGN0 = &PClip::AssignClipImpl;
  table.PClip_OPERATOR_ASSIGN1 = &PClip::AssignCopyImpl;
  table.PClip_DESTRUCTOR = &PClip::DestroyImpl;

  table.PVideoFrame_CONSTRUCTOR0 = &PVideoFrame::ConstructDefaultImpl;
  table.PVideoFrame_CONSTRUCTOR1 = &PVideoFrame::ConstructCopyImpl;
  table.PVideoFrame_CONSTRUCTOR2 = &PVideoFrame::ConstructFromFrameImpl;
  table.PVideoFrame_OPERATOR_ASSIGN0 = &PVideoFrame::AssignFrameImpl;
  table.PVideoFrame_OPERATOR_ASSIGN1 = &PVideoFrame::AssignCopyImpl;
  table.PVideoFrame_DESTRUCTOR = &PVideoFrame::DestroyImpl;

  table.AVSValue_CONSTRUCTOR0 = &AVSValue::ConstructVoidImpl;
  table.AVSValue_CONSTRUCTOR1 = &AVSValue::ConstructClipImpl;
  table.AVSValue_CONSTRUCTOR2 = &AVSValue::ConstructPClipImpl;
  table.AVSValue_CONSTRUCTOR3 = &AVSValue::ConstructBoolImpl;
  table.AVSValue_CONSTRUCTOR4 = &AVSValue::ConstructIntImpl;
  table.AVSValue_CONSTRUCTOR5 = &AVSValue::ConstructFloatImpl;
  table.AVSValue_CONSTRUCTOR6 = &AVSValue::ConstructDoubleImpl;
  table.AVSValue_CONSTRUCTOR7 = &AVSValue::ConstructStringImpl;
  table.AVSValue_CONSTRUCTOR8 = &AVSValue::ConstructArrayImpl;
  table.AVSValue_CONSTRUCTOR9 = &AVSValue::ConstructCopyImpl;
  table.AVSValue_DESTRUCTOR = &AVSValue::DestroyImpl;
  table.AVSValue_OPERATOR_ASSIGN = &AVSValue::AssignImpl;
  table.AVSValue_OPERATOR_INDEX = &AVSValue::IndexImpl;
  table.Defined = &AVSValue::DefinedImpl;
  table.IsClip = &AVSValue::IsClipImpl;
  table.IsBool = &AVSValue::IsBoolImpl;
  table.IsInt = &AVSValue::IsIntImpl;
  table.IsFloat = &AVSValue::IsFloatImpl;
  table.IsString = &AVSValue::IsStringImpl;
  table.IsArray = &AVSValue::IsArrayImpl;
  table.AsClip = &AVSValue::AsClipImpl;
  table.AsBool2 = &AVSValue::AsBoolImpl;
  table.AsInt2 = &AVSValue::AsIntImpl;
  table.AsFloat2 = &AVSValue::AsFloatImpl;
  table.AsString2 = &AVSValue::AsStringImpl;
  table.ArraySize = &AVSValue::ArraySizeImpl;
  return table;
}

constexpr AVS_Linkage kLinkage = MakeLinkage();

}  // namespace

const AVS_Linkage* AVS_linkage = &kLinkage;

namespace embedded_host {
const AVS_Linkage* Linkage() {
  return &kLinkage;
}
}  // namespace embedded_host
