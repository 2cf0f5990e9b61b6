// The positions a plug-in binary shares with its host: virtual slots,
// linkage-table offsets and record layouts. A plug-in compiled against this
// header calls the host by these numbers alone, so each one must be the
// host's own (x86-64; the MSVC column applies to an MSVC build). Private
// members are reached because this program is built without access checks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "avisynth.h"

// Like a plug-in, this program defines the table pointer; no host fills it.
const AVS_Linkage* AVS_linkage = nullptr;

namespace {

#ifdef _MSC_VER
// The build's ABI picks which expected column each Position is compared with.
constexpr bool kMsvcAbi = true;
#else
constexpr bool kMsvcAbi = false;
#endif

// One measured offset or size, with the value the host has under the Itanium ABI and under MSVC;
// name labels a failure.
struct Position {
  const char* name;
  size_t actual;
  size_t itanium;
  size_t msvc;
};

// A mismatch reports the entry's name, so a single run lists every position that moved.
void ExpectPositions(const std::vector<Position>& positions) {
  for (const Position& position : positions) {
    EXPECT_EQ(position.actual, kMsvcAbi ? position.msvc : position.itanium) << position.name;
  }
}

// Under Itanium each member-function entry takes 16 bytes and under MSVC 8, so HasAudio sits at
// 0x18 against 0x10. The first member spans 8 bytes before HasVideo in both. The reserved block
// runs from 0x638 to 0x838 (0x200, 32 entries) against 0x320 to 0x420 (0x100, 32 entries), and
// reserved2 covers 33 entries before GetNeoEnv.
TEST(LinkageTable, EveryEntryLiesAtTheHostsOffset) {
  ExpectPositions({
      {"Size", offsetof(AVS_Linkage, Size), 0x0, 0x0},
      {"HasVideo", offsetof(AVS_Linkage, HasVideo), 0x8, 0x8},
      {"HasAudio", offsetof(AVS_Linkage, HasAudio), 0x18, 0x10},
      {"IsRGB", offsetof(AVS_Linkage, IsRGB), 0x28, 0x18},
      {"IsRGB24", offsetof(AVS_Linkage, IsRGB24), 0x38, 0x20},
      {"IsRGB32", offsetof(AVS_Linkage, IsRGB32), 0x48, 0x28},
      {"IsYUV", offsetof(AVS_Linkage, IsYUV), 0x58, 0x30},
      {"IsYUY2", offsetof(AVS_Linkage, IsYUY2), 0x68, 0x38},
      {"IsYV24", offsetof(AVS_Linkage, IsYV24), 0x78, 0x40},
      {"IsYV16", offsetof(AVS_Linkage, IsYV16), 0x88, 0x48},
      {"IsYV12", offsetof(AVS_Linkage, IsYV12), 0x98, 0x50},
      {"IsYV411", offsetof(AVS_Linkage, IsYV411), 0xa8, 0x58},
      {"IsY8", offsetof(AVS_Linkage, IsY8), 0xb8, 0x60},
      {"IsColorSpace", offsetof(AVS_Linkage, IsColorSpace), 0xc8, 0x68},
      {"Is", offsetof(AVS_Linkage, Is), 0xd8, 0x70},
      {"IsPlanar", offsetof(AVS_Linkage, IsPlanar), 0xe8, 0x78},
      {"IsFieldBased", offsetof(AVS_Linkage, IsFieldBased), 0xf8, 0x80},
      {"IsParityKnown", offsetof(AVS_Linkage, IsParityKnown), 0x108, 0x88},
      {"IsBFF", offsetof(AVS_Linkage, IsBFF), 0x118, 0x90},
      {"IsTFF", offsetof(AVS_Linkage, IsTFF), 0x128, 0x98},
      {"IsVPlaneFirst", offsetof(AVS_Linkage, IsVPlaneFirst), 0x138, 0xa0},
      {"BytesFromPixels", offsetof(AVS_Linkage, BytesFromPixels), 0x148, 0xa8},
      {"RowSize", offsetof(AVS_Linkage, RowSize), 0x158, 0xb0},
      {"BMPSize", offsetof(AVS_Linkage, BMPSize), 0x168, 0xb8},
      {"AudioSamplesFromFrames", offsetof(AVS_Linkage, AudioSamplesFromFrames), 0x178, 0xc0},
      {"FramesFromAudioSamples", offsetof(AVS_Linkage, FramesFromAudioSamples), 0x188, 0xc8},
      {"AudioSamplesFromBytes", offsetof(AVS_Linkage, AudioSamplesFromBytes), 0x198, 0xd0},
      {"BytesFromAudioSamples", offsetof(AVS_Linkage, BytesFromAudioSamples), 0x1a8, 0xd8},
      {"AudioChannels", offsetof(AVS_Linkage, AudioChannels), 0x1b8, 0xe0},
      {"SampleType", offsetof(AVS_Linkage, SampleType), 0x1c8, 0xe8},
      {"IsSampleType", offsetof(AVS_Linkage, IsSampleType), 0x1d8, 0xf0},
      {"SamplesPerSecond", offsetof(AVS_Linkage, SamplesPerSecond), 0x1e8, 0xf8},
      {"BytesPerAudioSample", offsetof(AVS_Linkage, BytesPerAudioSample), 0x1f8, 0x100},
      {"SetFieldBased", offsetof(AVS_Linkage, SetFieldBased), 0x208, 0x108},
      {"Set", offsetof(AVS_Linkage, Set), 0x218, 0x110},
      {"Clear", offsetof(AVS_Linkage, Clear), 0x228, 0x118},
      {"GetPlaneWidthSubsampling", offsetof(AVS_Linkage, GetPlaneWidthSubsampling), 0x238, 0x120},
      {"GetPlaneHeightSubsampling", offsetof(AVS_Linkage, GetPlaneHeightSubsampling), 0x248, 0x128},
      {"BitsPerPixel", offsetof(AVS_Linkage, BitsPerPixel), 0x258, 0x130},
      {"BytesPerChannelSample", offsetof(AVS_Linkage, BytesPerChannelSample), 0x268, 0x138},
      {"SetFPS", offsetof(AVS_Linkage, SetFPS), 0x278, 0x140},
      {"MulDivFPS", offsetof(AVS_Linkage, MulDivFPS), 0x288, 0x148},
      {"IsSameColorspace", offsetof(AVS_Linkage, IsSameColorspace), 0x298, 0x150},
      {"VFBGetReadPtr", offsetof(AVS_Linkage, VFBGetReadPtr), 0x2a8, 0x158},
      {"VFBGetWritePtr", offsetof(AVS_Linkage, VFBGetWritePtr), 0x2b8, 0x160},
      {"GetDataSize", offsetof(AVS_Linkage, GetDataSize), 0x2c8, 0x168},
      {"GetSequenceNumber", offsetof(AVS_Linkage, GetSequenceNumber), 0x2d8, 0x170},
      {"GetRefcount", offsetof(AVS_Linkage, GetRefcount), 0x2e8, 0x178},
      {"GetPitch", offsetof(AVS_Linkage, GetPitch), 0x2f8, 0x180},
      {"GetRowSize", offsetof(AVS_Linkage, GetRowSize), 0x308, 0x188},
      {"GetHeight", offsetof(AVS_Linkage, GetHeight), 0x318, 0x190},
      {"GetFrameBuffer", offsetof(AVS_Linkage, GetFrameBuffer), 0x328, 0x198},
      {"GetOffset", offsetof(AVS_Linkage, GetOffset), 0x338, 0x1a0},
      {"VFGetReadPtr", offsetof(AVS_Linkage, VFGetReadPtr), 0x348, 0x1a8},
      {"IsWritable", offsetof(AVS_Linkage, IsWritable), 0x358, 0x1b0},
      {"VFGetWritePtr", offsetof(AVS_Linkage, VFGetWritePtr), 0x368, 0x1b8},
      {"VideoFrame_DESTRUCTOR", offsetof(AVS_Linkage, VideoFrame_DESTRUCTOR), 0x378, 0x1c0},
      {"PClip_CONSTRUCTOR0", offsetof(AVS_Linkage, PClip_CONSTRUCTOR0), 0x388, 0x1c8},
      {"PClip_CONSTRUCTOR1", offsetof(AVS_Linkage, PClip_CONSTRUCTOR1), 0x398, 0x1d0},
      {"PClip_CONSTRUCTOR2", offsetof(AVS_Linkage, PClip_CONSTRUCTOR2), 0x3a8, 0x1d8},
      {"PClip_OPERATOR_ASSIGN0", offsetof(AVS_Linkage, PClip_OPERATOR_ASSIGN0), 0x3b8, 0x1e0},
      {"PClip_OPERATOR_ASSIGN1", offsetof(AVS_Linkage, PClip_OPERATOR_ASSIGN1), 0x3c8, 0x1e8},
      {"PClip_DESTRUCTOR", offsetof(AVS_Linkage, PClip_DESTRUCTOR), 0x3d8, 0x1f0},
      {"PVideoFrame_CONSTRUCTOR0", offsetof(AVS_Linkage, PVideoFrame_CONSTRUCTOR0), 0x3e8, 0x1f8},
      {"PVideoFrame_CONSTRUCTOR1", offsetof(AVS_Linkage, PVideoFrame_CONSTRUCTOR1), 0x3f8, 0x200},
      {"PVideoFrame_CONSTRUCTOR2", offsetof(AVS_Linkage, PVideoFrame_CONSTRUCTOR2), 0x408, 0x208},
      {"PVideoFrame_OPERATOR_ASSIGN0", offsetof(AVS_Linkage, PVideoFrame_OPERATOR_ASSIGN0), 0x418,
       0x210},
      {"PVideoFrame_OPERATOR_ASSIGN1", offsetof(AVS_Linkage, PVideoFrame_OPERATOR_ASSIGN1), 0x428,
       0x218},
      {"PVideoFrame_DESTRUCTOR", offsetof(AVS_Linkage, PVideoFrame_DESTRUCTOR), 0x438, 0x220},
      {"AVSValue_CONSTRUCTOR0", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR0), 0x448, 0x228},
      {"AVSValue_CONSTRUCTOR1", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR1), 0x458, 0x230},
      {"AVSValue_CONSTRUCTOR2", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR2), 0x468, 0x238},
      {"AVSValue_CONSTRUCTOR3", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR3), 0x478, 0x240},
      {"AVSValue_CONSTRUCTOR4", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR4), 0x488, 0x248},
      {"AVSValue_CONSTRUCTOR5", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR5), 0x498, 0x250},
      {"AVSValue_CONSTRUCTOR6", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR6), 0x4a8, 0x258},
      {"AVSValue_CONSTRUCTOR7", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR7), 0x4b8, 0x260},
      {"AVSValue_CONSTRUCTOR8", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR8), 0x4c8, 0x268},
      {"AVSValue_CONSTRUCTOR9", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR9), 0x4d8, 0x270},
      {"AVSValue_DESTRUCTOR", offsetof(AVS_Linkage, AVSValue_DESTRUCTOR), 0x4e8, 0x278},
      {"AVSValue_OPERATOR_ASSIGN", offsetof(AVS_Linkage, AVSValue_OPERATOR_ASSIGN), 0x4f8, 0x280},
      {"AVSValue_OPERATOR_INDEX", offsetof(AVS_Linkage, AVSValue_OPERATOR_INDEX), 0x508, 0x288},
      {"Defined", offsetof(AVS_Linkage, Defined), 0x518, 0x290},
      {"IsClip", offsetof(AVS_Linkage, IsClip), 0x528, 0x298},
      {"IsBool", offsetof(AVS_Linkage, IsBool), 0x538, 0x2a0},
      {"IsInt", offsetof(AVS_Linkage, IsInt), 0x548, 0x2a8},
      {"IsFloat", offsetof(AVS_Linkage, IsFloat), 0x558, 0x2b0},
      {"IsString", offsetof(AVS_Linkage, IsString), 0x568, 0x2b8},
      {"IsArray", offsetof(AVS_Linkage, IsArray), 0x578, 0x2c0},
      {"AsClip", offsetof(AVS_Linkage, AsClip), 0x588, 0x2c8},
      {"AsBool1", offsetof(AVS_Linkage, AsBool1), 0x598, 0x2d0},
      {"AsInt1", offsetof(AVS_Linkage, AsInt1), 0x5a8, 0x2d8},
      {"AsString1", offsetof(AVS_Linkage, AsString1), 0x5b8, 0x2e0},
      {"AsFloat1", offsetof(AVS_Linkage, AsFloat1), 0x5c8, 0x2e8},
      {"AsBool2", offsetof(AVS_Linkage, AsBool2), 0x5d8, 0x2f0},
      {"AsInt2", offsetof(AVS_Linkage, AsInt2), 0x5e8, 0x2f8},
      {"AsDblDef", offsetof(AVS_Linkage, AsDblDef), 0x5f8, 0x300},
      {"AsFloat2", offsetof(AVS_Linkage, AsFloat2), 0x608, 0x308},
      {"AsString2", offsetof(AVS_Linkage, AsString2), 0x618, 0x310},
      {"ArraySize", offsetof(AVS_Linkage, ArraySize), 0x628, 0x318},
      {"reserved", offsetof(AVS_Linkage, reserved), 0x638, 0x320},
      {"NumComponents", offsetof(AVS_Linkage, NumComponents), 0x838, 0x420},
      {"ComponentSize", offsetof(AVS_Linkage, ComponentSize), 0x848, 0x428},
      {"BitsPerComponent", offsetof(AVS_Linkage, BitsPerComponent), 0x858, 0x430},
      {"Is444", offsetof(AVS_Linkage, Is444), 0x868, 0x438},
      {"Is422", offsetof(AVS_Linkage, Is422), 0x878, 0x440},
      {"Is420", offsetof(AVS_Linkage, Is420), 0x888, 0x448},
      {"IsY", offsetof(AVS_Linkage, IsY), 0x898, 0x450},
      {"IsRGB48", offsetof(AVS_Linkage, IsRGB48), 0x8a8, 0x458},
      {"IsRGB64", offsetof(AVS_Linkage, IsRGB64), 0x8b8, 0x460},
      {"IsYUVA", offsetof(AVS_Linkage, IsYUVA), 0x8c8, 0x468},
      {"IsPlanarRGB", offsetof(AVS_Linkage, IsPlanarRGB), 0x8d8, 0x470},
      {"IsPlanarRGBA", offsetof(AVS_Linkage, IsPlanarRGBA), 0x8e8, 0x478},
      {"getProperties", offsetof(AVS_Linkage, getProperties), 0x8f8, 0x480},
      {"getConstProperties", offsetof(AVS_Linkage, getConstProperties), 0x908, 0x488},
      {"setProperties", offsetof(AVS_Linkage, setProperties), 0x918, 0x490},
      {"AVSValue_CONSTRUCTOR11", offsetof(AVS_Linkage, AVSValue_CONSTRUCTOR11), 0x928, 0x498},
      {"IsFunction", offsetof(AVS_Linkage, IsFunction), 0x938, 0x4a0},
      {"PFunction_CONSTRUCTOR0", offsetof(AVS_Linkage, PFunction_CONSTRUCTOR0), 0x948, 0x4a8},
      {"PFunction_CONSTRUCTOR1", offsetof(AVS_Linkage, PFunction_CONSTRUCTOR1), 0x958, 0x4b0},
      {"PFunction_CONSTRUCTOR2", offsetof(AVS_Linkage, PFunction_CONSTRUCTOR2), 0x968, 0x4b8},
      {"PFunction_OPERATOR_ASSIGN0", offsetof(AVS_Linkage, PFunction_OPERATOR_ASSIGN0), 0x978,
       0x4c0},
      {"PFunction_OPERATOR_ASSIGN1", offsetof(AVS_Linkage, PFunction_OPERATOR_ASSIGN1), 0x988,
       0x4c8},
      {"PFunction_DESTRUCTOR", offsetof(AVS_Linkage, PFunction_DESTRUCTOR), 0x998, 0x4d0},
      {"VideoFrame_CheckMemory", offsetof(AVS_Linkage, VideoFrame_CheckMemory), 0x9a8, 0x4d8},
      {"VideoFrame_GetDevice", offsetof(AVS_Linkage, VideoFrame_GetDevice), 0x9b8, 0x4e0},
      {"PDevice_CONSTRUCTOR0", offsetof(AVS_Linkage, PDevice_CONSTRUCTOR0), 0x9c8, 0x4e8},
      {"PDevice_CONSTRUCTOR1", offsetof(AVS_Linkage, PDevice_CONSTRUCTOR1), 0x9d8, 0x4f0},
      {"PDevice_CONSTRUCTOR2", offsetof(AVS_Linkage, PDevice_CONSTRUCTOR2), 0x9e8, 0x4f8},
      {"PDevice_OPERATOR_ASSIGN0", offsetof(AVS_Linkage, PDevice_OPERATOR_ASSIGN0), 0x9f8, 0x500},
      {"PDevice_OPERATOR_ASSIGN1", offsetof(AVS_Linkage, PDevice_OPERATOR_ASSIGN1), 0xa08, 0x508},
      {"PDevice_DESTRUCTOR", offsetof(AVS_Linkage, PDevice_DESTRUCTOR), 0xa18, 0x510},
      {"PDevice_GetType", offsetof(AVS_Linkage, PDevice_GetType), 0xa28, 0x518},
      {"PDevice_GetId", offsetof(AVS_Linkage, PDevice_GetId), 0xa38, 0x520},
      {"PDevice_GetIndex", offsetof(AVS_Linkage, PDevice_GetIndex), 0xa48, 0x528},
      {"PDevice_GetName", offsetof(AVS_Linkage, PDevice_GetName), 0xa58, 0x530},
      {"IsPropertyWritable", offsetof(AVS_Linkage, IsPropertyWritable), 0xa68, 0x538},
      {"VideoFrame_GetPixelType", offsetof(AVS_Linkage, VideoFrame_GetPixelType), 0xa78, 0x540},
      {"VideoFrame_AmendPixelType", offsetof(AVS_Linkage, VideoFrame_AmendPixelType), 0xa88, 0x548},
      {"VideoFrameBuffer_DESTRUCTOR", offsetof(AVS_Linkage, VideoFrameBuffer_DESTRUCTOR), 0xa98,
       0x550},
      {"AVSValue_GetType", offsetof(AVS_Linkage, AVSValue_GetType), 0xaa8, 0x558},
      {"IsChannelMaskKnown", offsetof(AVS_Linkage, IsChannelMaskKnown), 0xab8, 0x560},
      {"SetChannelMask", offsetof(AVS_Linkage, SetChannelMask), 0xac8, 0x568},
      {"GetChannelMask", offsetof(AVS_Linkage, GetChannelMask), 0xad8, 0x570},
      {"reserved2", offsetof(AVS_Linkage, reserved2), 0xae8, 0x578},
      {"GetNeoEnv", offsetof(AVS_Linkage, GetNeoEnv), 0xcf8, 0x680},
  });
}

// Each size is GetNeoEnv's offset plus 8, 0xcf8 + 8 = 3328 and 0x680 + 8 = 1672, so the last entry
// is one word wide in both ABIs.
TEST(LinkageTable, HasTheHostsSize) {
  EXPECT_EQ(sizeof(AVS_Linkage), kMsvcAbi ? 1672u : 3328u);
}

// num_audio_samples spans 32 to 40, so it is 8 bytes wide. AVSValue keeps type and array_size in
// its first word and one payload at 8. IClip is a vtable pointer and refcnt, and
// GenericVideoFilter adds child at 16 and the 48-byte vi at 24, ending at 72. IScriptEnvironment
// is a vtable pointer alone.
TEST(Records, HaveTheHostsSizesAndOffsets) {
  ExpectPositions({
      {"sizeof VideoInfo", sizeof(VideoInfo), 48, 48},
      {"VideoInfo::width", offsetof(VideoInfo, width), 0, 0},
      {"VideoInfo::height", offsetof(VideoInfo, height), 4, 4},
      {"VideoInfo::fps_numerator", offsetof(VideoInfo, fps_numerator), 8, 8},
      {"VideoInfo::fps_denominator", offsetof(VideoInfo, fps_denominator), 12, 12},
      {"VideoInfo::num_frames", offsetof(VideoInfo, num_frames), 16, 16},
      {"VideoInfo::pixel_type", offsetof(VideoInfo, pixel_type), 20, 20},
      {"VideoInfo::audio_samples_per_second", offsetof(VideoInfo, audio_samples_per_second), 24,
       24},
      {"VideoInfo::sample_type", offsetof(VideoInfo, sample_type), 28, 28},
      {"VideoInfo::num_audio_samples", offsetof(VideoInfo, num_audio_samples), 32, 32},
      {"VideoInfo::nchannels", offsetof(VideoInfo, nchannels), 40, 40},
      {"VideoInfo::image_type", offsetof(VideoInfo, image_type), 44, 44},
      {"sizeof AVSValue", sizeof(AVSValue), 16, 16},
      {"alignof AVSValue", alignof(AVSValue), 8, 8},
      {"AVSValue::type", offsetof(AVSValue, type), 0, 0},
      {"AVSValue::array_size", offsetof(AVSValue, array_size), 2, 2},
      {"AVSValue::clip", offsetof(AVSValue, clip), 8, 8},
      {"AVSValue::integer", offsetof(AVSValue, integer), 8, 8},
      {"AVSValue::floating_pt", offsetof(AVSValue, floating_pt), 8, 8},
      {"AVSValue::string", offsetof(AVSValue, string), 8, 8},
      {"AVSValue::array", offsetof(AVSValue, array), 8, 8},
      {"sizeof PClip", sizeof(PClip), 8, 8},
      {"PClip::p", offsetof(PClip, p), 0, 0},
      {"sizeof PVideoFrame", sizeof(PVideoFrame), 8, 8},
      {"PVideoFrame::p", offsetof(PVideoFrame, p), 0, 0},
      {"sizeof AvisynthError", sizeof(AvisynthError), 8, 8},
      {"AvisynthError::msg", offsetof(AvisynthError, msg), 0, 0},
      {"sizeof IClip", sizeof(IClip), 16, 16},
      {"IClip::refcnt", offsetof(IClip, refcnt), 8, 8},
      {"sizeof GenericVideoFilter", sizeof(GenericVideoFilter), 72, 72},
      {"GenericVideoFilter::child", offsetof(GenericVideoFilter, child), 16, 16},
      {"GenericVideoFilter::vi", offsetof(GenericVideoFilter, vi), 24, 24},
      {"sizeof IScriptEnvironment", sizeof(IScriptEnvironment), 8, 8},
  });
}

// The handles travel through memory in both ABIs only while copying them
// runs code of their own.
TEST(Records, HandlesAreNotTriviallyCopyable) {
  // Under the Itanium rules a class that is not trivially copyable is passed and returned through
  // memory, not registers; if any of these became trivial, the calls would travel differently from
  // how the host expects them.
  EXPECT_FALSE(std::is_trivially_copyable_v<PClip>);
  EXPECT_FALSE(std::is_trivially_copyable_v<PVideoFrame>);
  EXPECT_FALSE(std::is_trivially_copyable_v<AVSValue>);
}

#if !defined(_MSC_VER)
// Under the Itanium ABI a pointer to a virtual member holds 1 + the slot's
// byte offset in its first word and 0 in its second.
template <class MemberPointer>
size_t SlotOffset(MemberPointer member) {
  // An Itanium member-function pointer is two words, a pointer or offset and a this-adjustment;
  // anything else means this helper is being used wrongly.
  static_assert(sizeof(MemberPointer) == 2 * sizeof(uintptr_t));
  uintptr_t words[2];
  std::memcpy(words, &member, sizeof words);
  // A nonzero adjustment or an even first word marks a non-virtual member; SIZE_MAX then never
  // equals an expected value, so the entry fails. For example, a first word of 0x11 gives slot
  // offset 0x10.
  if (words[1] != 0 || (words[0] & 1) == 0) return SIZE_MAX;  // not a virtual member
  return words[0] - 1;
}

// The msvc column is 0 because this block is built only off MSVC and never reads it. Under Itanium
// the two slots before GetCPUFlags, 0x00 and 0x08, belong to the destructor pair, which the delete
// call below confirms by reaching 0x08.
TEST(ScriptEnvironmentSlots, EveryVirtualLiesAtTheHostsOffset) {
  using E = IScriptEnvironment;
  ExpectPositions({
      {"GetCPUFlags", SlotOffset(&E::GetCPUFlags), 0x10, 0},
      {"SaveString", SlotOffset(&E::SaveString), 0x18, 0},
      {"Sprintf", SlotOffset(&E::Sprintf), 0x20, 0},
      {"VSprintf", SlotOffset(&E::VSprintf), 0x28, 0},
      {"ThrowError", SlotOffset(&E::ThrowError), 0x30, 0},
      {"AddFunction", SlotOffset(&E::AddFunction), 0x38, 0},
      {"FunctionExists", SlotOffset(&E::FunctionExists), 0x40, 0},
      {"Invoke", SlotOffset(&E::Invoke), 0x48, 0},
      {"GetVar", SlotOffset(&E::GetVar), 0x50, 0},
      {"SetVar", SlotOffset(&E::SetVar), 0x58, 0},
      {"SetGlobalVar", SlotOffset(&E::SetGlobalVar), 0x60, 0},
      {"PushContext", SlotOffset(&E::PushContext), 0x68, 0},
      {"PopContext", SlotOffset(&E::PopContext), 0x70, 0},
      {"NewVideoFrame", SlotOffset(&E::NewVideoFrame), 0x78, 0},
      {"MakeWritable", SlotOffset(&E::MakeWritable), 0x80, 0},
      {"BitBlt", SlotOffset(&E::BitBlt), 0x88, 0},
      {"AtExit", SlotOffset(&E::AtExit), 0x90, 0},
      {"CheckVersion", SlotOffset(&E::CheckVersion), 0x98, 0},
      {"Subframe", SlotOffset(&E::Subframe), 0xa0, 0},
      {"SetMemoryMax", SlotOffset(&E::SetMemoryMax), 0xa8, 0},
      {"SetWorkingDir", SlotOffset(&E::SetWorkingDir), 0xb0, 0},
      {"ManageCache", SlotOffset(&E::ManageCache), 0xb8, 0},
      {"PlanarChromaAlignment", SlotOffset(&E::PlanarChromaAlignment), 0xc0, 0},
      {"SubframePlanar", SlotOffset(&E::SubframePlanar), 0xc8, 0},
      {"DeleteScriptEnvironment", SlotOffset(&E::DeleteScriptEnvironment), 0xd0, 0},
      {"ApplyMessage", SlotOffset(&E::ApplyMessage), 0xd8, 0},
      {"GetAVSLinkage", SlotOffset(&E::GetAVSLinkage), 0xe0, 0},
      {"GetVarDef", SlotOffset(&E::GetVarDef), 0xe8, 0},
  });
}

// GetVersion opens the table at 0x00, so IClip's destructor slots follow GetVideoInfo; the delete
// check below finds them there.
TEST(ClipSlots, EveryVirtualLiesAtTheHostsOffset) {
  ExpectPositions({
      {"GetVersion", SlotOffset(&IClip::GetVersion), 0x00, 0},
      {"GetFrame", SlotOffset(&IClip::GetFrame), 0x08, 0},
      {"GetParity", SlotOffset(&IClip::GetParity), 0x10, 0},
      {"GetAudio", SlotOffset(&IClip::GetAudio), 0x18, 0},
      {"SetCacheHints", SlotOffset(&IClip::SetCacheHints), 0x20, 0},
      {"GetVideoInfo", SlotOffset(&IClip::GetVideoInfo), 0x28, 0},
  });
}
#endif

// Calls through an object whose vtable is ours: slot i records i. This is
// what a host does to a plug-in (and a plug-in to its host), so it also
// works for the destructors, which member pointers cannot name. Slots that
// are not destructors throw, so that calls returning a handle by value
// never have to produce one.
int called_slot = -1;
// A type of its own, so the catch in CalledOffset stops only what a fake slot threw.
struct SlotCalled {};

template <int I>
void ThrowingSlot() {
  // The index is recorded before the throw, so it survives the unwinding back to CalledOffset.
  called_slot = I;
  throw SlotCalled{};
}

// Used for destructors: they are noexcept, so a throw from them would end the program, and
// returning normally lets delete finish without freeing the stack object, since the slot does not
// free it.
template <int I>
void RecordingSlot() {
  called_slot = I;
}

using Slot = void (*)();
// 64 slots cover every offset tested here, the largest being 0x78 (slot 15).
constexpr size_t kSlots = 64;

// Expands to 64 distinct instantiations, so entry i points to ThrowingSlot<i> and reports i when
// called.
template <size_t... I>
constexpr std::array<Slot, kSlots> ThrowingSlots(std::index_sequence<I...>) {
  return {&ThrowingSlot<I>...};
}

template <size_t... I>
constexpr std::array<Slot, kSlots> RecordingSlots(std::index_sequence<I...>) {
  return {&RecordingSlot<I>...};
}

// Built once at namespace scope, so the fake vtables outlive every call made through them.
const std::array<Slot, kSlots> kThrowingSlots = ThrowingSlots(std::make_index_sequence<kSlots>());
const std::array<Slot, kSlots> kRecordingSlots = RecordingSlots(std::make_index_sequence<kSlots>());

// Room for the vtable pointer and whatever a caller might read behind it.
struct FakeObject {
  // The vtable pointer comes first, where both ABIs put it, as IClip::refcnt at offset 8 also
  // shows.
  const Slot* vtable;
  // 16 zeroed words give a caller that reads fields behind the vtable pointer something inside the
  // object to read.
  uintptr_t rest[16] = {};
};

// Makes one call on a fake Interface whose vtable is slots and turns the slot reached into a byte
// offset, 8 bytes per slot.
template <class Interface, class Call>
size_t CalledOffset(const std::array<Slot, kSlots>& slots, Call call) {
  FakeObject fake{slots.data()};
  // Reset first, so a call that reaches no slot leaves -1 rather than the previous call's index.
  called_slot = -1;
  try {
    call(reinterpret_cast<Interface*>(&fake));
  } catch (const SlotCalled&) {
  }
  // Slot 15 gives 8 * 15 = 0x78; no slot reached gives SIZE_MAX, which fails every comparison.
  return called_slot < 0 ? SIZE_MAX : 8 * static_cast<size_t>(called_slot);
}

// MSVC's ThrowError and the others sit 8 bytes below Itanium's because MSVC gives the destructor
// one slot at 0x00 where Itanium uses two, 0x00 and 0x08; delete goes to the deleting destructor
// in each.
TEST(ScriptEnvironmentSlots, CallsFromAPlugInReachTheHostsSlots) {
  using E = IScriptEnvironment;
  // A zeroed VideoInfo only to have an argument; the slot throws before the caller could use it.
  const VideoInfo vi{};
  ExpectPositions({
      {"ThrowError", CalledOffset<E>(kThrowingSlots, [](E* env) { env->ThrowError("%d", 1); }),
       0x30, 0x28},
      {"AddFunction",
       CalledOffset<E>(kThrowingSlots,
                       [](E* env) { env->AddFunction("f", "c", nullptr, nullptr); }),
       0x38, 0x30},
      {"NewVideoFrame",
       CalledOffset<E>(kThrowingSlots, [&vi](E* env) { env->NewVideoFrame(vi, FRAME_ALIGN); }),
       0x78, 0x70},
      {"delete", CalledOffset<E>(kRecordingSlots, [](E* env) { delete env; }), 0x08, 0x00},
  });
}

// The five methods before the destructor sit at the same offsets in both ABIs; delete lands on the
// deleting destructor, 0x38 under Itanium (after its complete destructor at 0x30) and 0x30 under
// MSVC's single destructor slot.
TEST(ClipSlots, CallsFromTheHostReachThePlugInsSlots) {
  ExpectPositions({
      {"GetVersion", CalledOffset<IClip>(kThrowingSlots, [](IClip* c) { c->GetVersion(); }), 0x00,
       0x00},
      {"GetFrame", CalledOffset<IClip>(kThrowingSlots, [](IClip* c) { c->GetFrame(0, nullptr); }),
       0x08, 0x08},
      {"GetParity", CalledOffset<IClip>(kThrowingSlots, [](IClip* c) { c->GetParity(0); }), 0x10,
       0x10},
      {"GetAudio",
       CalledOffset<IClip>(kThrowingSlots, [](IClip* c) { c->GetAudio(nullptr, 0, 0, nullptr); }),
       0x18, 0x18},
      {"SetCacheHints",
       CalledOffset<IClip>(kThrowingSlots, [](IClip* c) { c->SetCacheHints(0, 0); }), 0x20, 0x20},
      {"GetVideoInfo", CalledOffset<IClip>(kThrowingSlots, [](IClip* c) { c->GetVideoInfo(); }),
       0x28, 0x28},
      {"delete", CalledOffset<IClip>(kRecordingSlots, [](IClip* c) { delete c; }), 0x38, 0x30},
  });
}

}  // namespace
