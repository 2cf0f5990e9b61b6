// Plug-in interface of the frame server, interface version 10: the classes a
// plug-in sees and the linkage table through which their non-virtual
// operations reach the host at run time.
//
// Every non-virtual operation below is an inline function that calls through
// AVS_linkage after checking that the table is set and long enough to hold the
// entry; with no table it yields 0, nothing, or *this. The table entries point
// at member functions with names of their own (the *Impl members), which only
// the host defines, so an inline operation and its implementation never share
// a mangled name.
#ifndef LEVELWISE_HOST_AVISYNTH_H
#define LEVELWISE_HOST_AVISYNTH_H

#include <cassert>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifndef _WIN32
#define __stdcall
#define __cdecl
// On platforms other than Windows, the calling-convention keywords and __declspec are defined
// empty, so the declarations below compile unchanged and carry no convention of their own.
#define __declspec(x)
#endif

typedef unsigned char BYTE;

// IClip::GetVersion returns this value unless a clip overrides it.
enum AvsVersion { AVISYNTH_INTERFACE_VERSION = 10 };

// Alignment NewVideoFrame uses when the caller names none; FrameLayout in frames.h takes it as its
// default too.
#define FRAME_ALIGN 64

// DEFAULT_PLANE is what the VideoFrame accessors take when no plane is named; PLANAR_Y, PLANAR_U
// and PLANAR_V are distinct bits, and frames.h lists them in that storage order.
enum { DEFAULT_PLANE = 0, PLANAR_Y = 1, PLANAR_U = 2, PLANAR_V = 4 };

// Only the pointer is kept, so the message text must outlive every copy of the error.
class AvisynthError {
 public:
  const char* const msg;
  AvisynthError(const char* _msg) : msg(_msg) {}
};

struct AVS_Linkage;
// Each inline operation reads this pointer at call time rather than caching it, so all of them see
// the table as soon as the host sets it.
extern const AVS_Linkage* AVS_linkage;

class IClip;
class IFunction;
class IScriptEnvironment;
class PClip;
class PVideoFrame;
class VideoFrame;
class AVSValue;
struct VideoInfo;

// Plain data that a filter copies by value, as GenericVideoFilter does; the predicates below work
// from these fields inside the host.
struct VideoInfo {
  int width, height;
  unsigned fps_numerator, fps_denominator;
  int num_frames;
  int pixel_type;
  int audio_samples_per_second;
  int sample_type;
  int64_t num_audio_samples;
  int nchannels;
  int image_type;

  enum {
    CS_BGR32 = 0x50000002,
    CS_BGR24 = 0x50000001,
    CS_YUY2 = 0x60000004,
    CS_YV12 = 0xA0000008,
    CS_I420 = 0xA0000010,
    CS_Y8 = 0xE0000000,
  };

  bool HasVideo() const;
  bool IsRGB() const;
  bool IsRGB24() const;
  bool IsRGB32() const;
  bool IsYUV() const;
  bool IsYUY2() const;
  bool IsYV12() const;
  bool IsY8() const;
  bool IsPlanar() const;

  // These are the targets the table points at; the public predicates above reach them only through
  // AVS_linkage, never by direct call.
  bool HasVideoImpl() const;
  bool IsRGBImpl() const;
  bool IsRGB24Impl() const;
  bool IsRGB32Impl() const;
  bool IsYUVImpl() const;
  bool IsYUY2Impl() const;
  bool IsYV12Impl() const;
  bool IsY8Impl() const;
  bool IsPlanarImpl() const;
};

// A frame is owned by the host; plug-ins reach it through PVideoFrame.
class VideoFrame {
 public:
  int GetPitch(int plane = DEFAULT_PLANE) const;
  int GetRowSize(int plane = DEFAULT_PLANE) const;
  int GetHeight(int plane = DEFAULT_PLANE) const;
  const BYTE* GetReadPtr(int plane = DEFAULT_PLANE) const;
  BYTE* GetWritePtr(int plane = DEFAULT_PLANE) const;

  int GetPitchImpl(int plane) const;
  int GetRowSizeImpl(int plane) const;
  int GetHeightImpl(int plane) const;
  const BYTE* GetReadPtrImpl(int plane) const;
  BYTE* GetWritePtrImpl(int plane) const;

 private:
  // These two friends, PVideoFrame and HostFrameAccess, are the only code outside the class that
  // can build a frame or read its layout fields.
  friend class PVideoFrame;
  friend struct HostFrameAccess;

  // A plug-in cannot create or copy a frame; it only receives one through PVideoFrame.
  VideoFrame() = default;
  VideoFrame(const VideoFrame&) = delete;
  VideoFrame& operator=(const VideoFrame&) = delete;

  // The host adjusts this count through PVideoFrame's Impl members.
  volatile long refcount = 0;
  BYTE* buffer = nullptr;
  size_t buffer_align = 0;
  int plane_count = 0;
  // Up to three planes, indexed in storage order. The offset is signed and the pitch is an int
  // because a bottom-up frame (FrameLayout::bottom_up) has a negative pitch.
  ptrdiff_t offset[3] = {0, 0, 0};
  int pitch[3] = {0, 0, 0};
  int row_size[3] = {0, 0, 0};
  int height[3] = {0, 0, 0};
};

class PClip {
 public:
  // Every constructor, assignment and destructor goes through the table. With no table, nothing
  // runs and p keeps its nullptr initializer, so !PClip() is true.
  PClip();
  PClip(const PClip& x);
  PClip(IClip* x);
  void operator=(IClip* x);
  void operator=(const PClip& x);
  ~PClip();

  IClip* operator->() const { return p; }
  // This conversion lets `if (clip)` test for null; operator-> does no check of its own.
  operator void*() const { return p; }
  bool operator!() const { return !p; }

  void ConstructDefaultImpl();
  void ConstructCopyImpl(const PClip& x);
  void ConstructFromClipImpl(IClip* x);
  void AssignClipImpl(IClip* x);
  void AssignCopyImpl(const PClip& x);
  void DestroyImpl();

 private:
  // p is the handle's only state. IClip names PClip a friend so that PClip's Impl members can
  // change refcnt.
  IClip* p = nullptr;
};

class PVideoFrame {
 public:
  PVideoFrame();
  PVideoFrame(const PVideoFrame& x);
  PVideoFrame(VideoFrame* x);
  void operator=(VideoFrame* x);
  void operator=(const PVideoFrame& x);
  ~PVideoFrame();

  VideoFrame* operator->() const { return p; }
  operator void*() const { return p; }
  bool operator!() const { return !p; }

  void ConstructDefaultImpl();
  void ConstructCopyImpl(const PVideoFrame& x);
  void ConstructFromFrameImpl(VideoFrame* x);
  void AssignFrameImpl(VideoFrame* x);
  void AssignCopyImpl(const PVideoFrame& x);
  void DestroyImpl();

 private:
  VideoFrame* p = nullptr;
};

class AVSValue {
 public:
  AVSValue();
  AVSValue(IClip* c);
  AVSValue(const PClip& c);
  AVSValue(bool b);
  AVSValue(int i);
  AVSValue(float f);
  AVSValue(double f);
  AVSValue(const char* s);
  // The pointer form and the reference-plus-size form are separate table entries, ConstructArray
  // and ConstructArrayRef.
  AVSValue(const AVSValue* a, int size);
  AVSValue(const AVSValue& a, int size);
  AVSValue(const AVSValue& v);
  ~AVSValue();
  const AVSValue& operator=(const AVSValue& v);

  const AVSValue& operator[](int index) const;
  int ArraySize() const;
  bool Defined() const;
  bool IsClip() const;
  bool IsBool() const;
  bool IsInt() const;
  bool IsFloat() const;
  bool IsString() const;
  bool IsArray() const;

  PClip AsClip() const;
  int AsInt(int def) const;
  // The default is taken as a float, but the result widens to double.
  double AsFloat(float def) const;
  const char* AsString(const char* def) const;
  bool AsBool(bool def) const;

  void ConstructVoidImpl();
  void ConstructClipImpl(IClip* c);
  void ConstructPClipImpl(const PClip& c);
  void ConstructBoolImpl(bool b);
  void ConstructIntImpl(int i);
  void ConstructFloatImpl(float f);
  void ConstructDoubleImpl(double f);
  void ConstructStringImpl(const char* s);
  void ConstructArrayImpl(const AVSValue* a, int size);
  void ConstructArrayRefImpl(const AVSValue& a, int size);
  void ConstructCopyImpl(const AVSValue& v);
  void DestroyImpl();
  const AVSValue& AssignImpl(const AVSValue& v);
  const AVSValue& IndexImpl(int index) const;
  int ArraySizeImpl() const;
  bool DefinedImpl() const;
  bool IsClipImpl() const;
  bool IsBoolImpl() const;
  bool IsIntImpl() const;
  bool IsFloatImpl() const;
  bool IsStringImpl() const;
  bool IsArrayImpl() const;
  PClip AsClipImpl() const;
  int AsIntImpl(int def) const;
  double AsFloatImpl(float def) const;
  const char* AsStringImpl(const char* def) const;
  bool AsBoolImpl(bool def) const;

 private:
  // type is a one-character tag. A value whose constructor found no table keeps 'v' here, with
  // array_size 0.
  short type = 'v';
  short array_size = 0;
  // bits is 64 bits wide, and each constructor's bits(0) zeroes it before the host writes the
  // member it needs. With no table, the payload therefore stays zero.
  union {
    IClip* clip;
    bool boolean;
    int integer;
    float floating_pt;
    const char* string;
    const AVSValue* array;
    IFunction* function;
    int64_t bits;
  };
};

class IClip {
 public:
  // The count starts at zero. Only PClip, AVSValue and HostClipAccess may change it, so a clip's
  // lifetime is counted through them. The virtual destructor lets deletion happen through an
  // IClip*.
  IClip() : refcnt(0) {}
  virtual int __stdcall GetVersion() { return AVISYNTH_INTERFACE_VERSION; }
  virtual PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) = 0;
  virtual bool __stdcall GetParity(int n) = 0;
  virtual void __stdcall GetAudio(void* buf, int64_t start, int64_t count,
                                  IScriptEnvironment* env) = 0;
  virtual int __stdcall SetCacheHints(int cachehints, int frame_range) = 0;
  virtual const VideoInfo& __stdcall GetVideoInfo() = 0;
  virtual ~IClip() {}

 private:
  friend class PClip;
  friend class AVSValue;
  friend struct HostClipAccess;
  volatile long refcnt;
};

class GenericVideoFilter : public IClip {
 protected:
  PClip child;
  VideoInfo vi;

 public:
  // The constructor dereferences _child at once, so the child must be non-null. vi is copied once;
  // a derived filter edits its own copy, and GetVideoInfo returns that copy, not the child's.
  GenericVideoFilter(PClip _child) : child(_child) { vi = child->GetVideoInfo(); }
  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override {
    return child->GetFrame(n, env);
  }
  void __stdcall GetAudio(void* buf, int64_t start, int64_t count,
                          IScriptEnvironment* env) override {
    child->GetAudio(buf, start, count, env);
  }
  const VideoInfo& __stdcall GetVideoInfo() override { return vi; }
  bool __stdcall GetParity(int n) override { return child->GetParity(n); }
  // Cache hints stop here: the call returns 0 and is not passed on to the child.
  int __stdcall SetCacheHints(int, int) override { return 0; }
};

class IScriptEnvironment {
 public:
  virtual ~IScriptEnvironment() {}

  // args is passed by value, so each call copies an AVSValue, and that copy goes through the
  // table's ConstructCopy and Destroy entries.
  typedef AVSValue(__cdecl* ApplyFunc)(AVSValue args, void* user_data, IScriptEnvironment* env);

  virtual void ThrowError(const char* fmt, ...) = 0;
  virtual void __stdcall AddFunction(const char* name, const char* params, ApplyFunc apply,
                                     void* user_data) = 0;
  // When the caller gives no alignment, the default is FRAME_ALIGN.
  virtual PVideoFrame __stdcall NewVideoFrame(const VideoInfo& vi, int align = FRAME_ALIGN) = 0;
};

// The table the host fills. Its layout is shared by this header and the
// embedded host alone.
struct AVS_Linkage {
  // Size is checked against each entry's byte offset. If a host fills only the entries up to
  // IsPlanar and sets Size to match, GetPitch finds its offset at or past Size and returns 0
  // instead of calling.
  int Size;

  // The entry order is the layout. The Size check only works as a prefix test, so new entries must
  // go at the end; moving or inserting one shifts every later offset.
  bool (VideoInfo::*HasVideo)() const;
  bool (VideoInfo::*IsRGB)() const;
  bool (VideoInfo::*IsRGB24)() const;
  bool (VideoInfo::*IsRGB32)() const;
  bool (VideoInfo::*IsYUV)() const;
  bool (VideoInfo::*IsYUY2)() const;
  bool (VideoInfo::*IsYV12)() const;
  bool (VideoInfo::*IsY8)() const;
  bool (VideoInfo::*IsPlanar)() const;

  int (VideoFrame::*GetPitch)(int plane) const;
  int (VideoFrame::*GetRowSize)(int plane) const;
  int (VideoFrame::*GetHeight)(int plane) const;
  const BYTE* (VideoFrame::*GetReadPtr)(int plane) const;
  BYTE* (VideoFrame::*GetWritePtr)(int plane) const;

  void (PClip::*PClip_ConstructDefault)();
  void (PClip::*PClip_ConstructCopy)(const PClip& x);
  void (PClip::*PClip_ConstructFromClip)(IClip* x);
  void (PClip::*PClip_AssignClip)(IClip* x);
  void (PClip::*PClip_AssignCopy)(const PClip& x);
  void (PClip::*PClip_Destroy)();

  void (PVideoFrame::*PVideoFrame_ConstructDefault)();
  void (PVideoFrame::*PVideoFrame_ConstructCopy)(const PVideoFrame& x);
  void (PVideoFrame::*PVideoFrame_ConstructFromFrame)(VideoFrame* x);
  void (PVideoFrame::*PVideoFrame_AssignFrame)(VideoFrame* x);
  void (PVideoFrame::*PVideoFrame_AssignCopy)(const PVideoFrame& x);
  void (PVideoFrame::*PVideoFrame_Destroy)();

  void (AVSValue::*AVSValue_ConstructVoid)();
  void (AVSValue::*AVSValue_ConstructClip)(IClip* c);
  void (AVSValue::*AVSValue_ConstructPClip)(const PClip& c);
  void (AVSValue::*AVSValue_ConstructBool)(bool b);
  void (AVSValue::*AVSValue_ConstructInt)(int i);
  void (AVSValue::*AVSValue_ConstructFloat)(float f);
  void (AVSValue::*AVSValue_ConstructDouble)(double f);
  void (AVSValue::*AVSValue_ConstructString)(const char* s);
  void (AVSValue::*AVSValue_ConstructArray)(const AVSValue* a, int size);
  void (AVSValue::*AVSValue_ConstructArrayRef)(const AVSValue& a, int size);
  void (AVSValue::*AVSValue_ConstructCopy)(const AVSValue& v);
  void (AVSValue::*AVSValue_Destroy)();
  const AVSValue& (AVSValue::*AVSValue_Assign)(const AVSValue& v);
  const AVSValue& (AVSValue::*AVSValue_Index)(int index) const;
  int (AVSValue::*AVSValue_ArraySize)() const;
  bool (AVSValue::*AVSValue_Defined)() const;
  bool (AVSValue::*AVSValue_IsClip)() const;
  bool (AVSValue::*AVSValue_IsBool)() const;
  bool (AVSValue::*AVSValue_IsInt)() const;
  bool (AVSValue::*AVSValue_IsFloat)() const;
  bool (AVSValue::*AVSValue_IsString)() const;
  bool (AVSValue::*AVSValue_IsArray)() const;
  PClip (AVSValue::*AVSValue_AsClip)() const;
  int (AVSValue::*AVSValue_AsInt)(int def) const;
  double (AVSValue::*AVSValue_AsFloat)(float def) const;
  const char* (AVSValue::*AVSValue_AsString)(const char* def) const;
  bool (AVSValue::*AVSValue_AsBool)(bool def) const;
};

// True when the host's table is set and reaches the given entry.
#define AVS_LINKED(entry) \
  (AVS_linkage && offsetof(AVS_Linkage, entry) < static_cast<size_t>(AVS_linkage->Size))
// The fallback is evaluated only when the entry is missing. Both arms must convert to the
// operation's return type, which is why operator= and operator[] pass *this.
#define AVS_CALL(entry, fallback, ...) \
  (AVS_LINKED(entry) ? (this->*(AVS_linkage->entry))(__VA_ARGS__) : (fallback))
// The do/while(0) makes the macro a single statement, so it behaves correctly after an unbraced
// if.
#define AVS_CALL_VOID(entry, ...)                                      \
  do {                                                                 \
    if (AVS_LINKED(entry)) (this->*(AVS_linkage->entry))(__VA_ARGS__); \
  } while (0)

inline bool VideoInfo::HasVideo() const {
  return AVS_CALL(HasVideo, false);
}
inline bool VideoInfo::IsRGB() const {
  return AVS_CALL(IsRGB, false);
}
inline bool VideoInfo::IsRGB24() const {
  return AVS_CALL(IsRGB24, false);
}
inline bool VideoInfo::IsRGB32() const {
  return AVS_CALL(IsRGB32, false);
}
inline bool VideoInfo::IsYUV() const {
  return AVS_CALL(IsYUV, false);
}
inline bool VideoInfo::IsYUY2() const {
  return AVS_CALL(IsYUY2, false);
}
inline bool VideoInfo::IsYV12() const {
  return AVS_CALL(IsYV12, false);
}
inline bool VideoInfo::IsY8() const {
  return AVS_CALL(IsY8, false);
}
inline bool VideoInfo::IsPlanar() const {
  return AVS_CALL(IsPlanar, false);
}

inline int VideoFrame::GetPitch(int plane) const {
  return AVS_CALL(GetPitch, 0, plane);
}
inline int VideoFrame::GetRowSize(int plane) const {
  return AVS_CALL(GetRowSize, 0, plane);
}
inline int VideoFrame::GetHeight(int plane) const {
  return AVS_CALL(GetHeight, 0, plane);
}
inline const BYTE* VideoFrame::GetReadPtr(int plane) const {
  return AVS_CALL(GetReadPtr, nullptr, plane);
}
inline BYTE* VideoFrame::GetWritePtr(int plane) const {
  return AVS_CALL(GetWritePtr, nullptr, plane);
}

inline PClip::PClip() {
  AVS_CALL_VOID(PClip_ConstructDefault);
}
inline PClip::PClip(const PClip& x) {
  AVS_CALL_VOID(PClip_ConstructCopy, x);
}
inline PClip::PClip(IClip* x) {
  AVS_CALL_VOID(PClip_ConstructFromClip, x);
}
inline void PClip::operator=(IClip* x) {
  AVS_CALL_VOID(PClip_AssignClip, x);
}
inline void PClip::operator=(const PClip& x) {
  AVS_CALL_VOID(PClip_AssignCopy, x);
}
inline PClip::~PClip() {
  AVS_CALL_VOID(PClip_Destroy);
}

inline PVideoFrame::PVideoFrame() {
  AVS_CALL_VOID(PVideoFrame_ConstructDefault);
}
inline PVideoFrame::PVideoFrame(const PVideoFrame& x) {
  AVS_CALL_VOID(PVideoFrame_ConstructCopy, x);
}
inline PVideoFrame::PVideoFrame(VideoFrame* x) {
  AVS_CALL_VOID(PVideoFrame_ConstructFromFrame, x);
}
inline void PVideoFrame::operator=(VideoFrame* x) {
  AVS_CALL_VOID(PVideoFrame_AssignFrame, x);
}
inline void PVideoFrame::operator=(const PVideoFrame& x) {
  AVS_CALL_VOID(PVideoFrame_AssignCopy, x);
}
inline PVideoFrame::~PVideoFrame() {
  AVS_CALL_VOID(PVideoFrame_Destroy);
}

// bits(0) runs before the table call, so with no table the value is void with a zeroed payload,
// not uninitialised.
inline AVSValue::AVSValue() : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructVoid);
}
inline AVSValue::AVSValue(IClip* c) : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructClip, c);
}
inline AVSValue::AVSValue(const PClip& c) : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructPClip, c);
}
inline AVSValue::AVSValue(bool b) : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructBool, b);
}
inline AVSValue::AVSValue(int i) : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructInt, i);
}
inline AVSValue::AVSValue(float f) : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructFloat, f);
}
inline AVSValue::AVSValue(double f) : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructDouble, f);
}
inline AVSValue::AVSValue(const char* s) : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructString, s);
}
inline AVSValue::AVSValue(const AVSValue* a, int size) : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructArray, a, size);
}
inline AVSValue::AVSValue(const AVSValue& a, int size) : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructArrayRef, a, size);
}
inline AVSValue::AVSValue(const AVSValue& v) : bits(0) {
  AVS_CALL_VOID(AVSValue_ConstructCopy, v);
}
inline AVSValue::~AVSValue() {
  AVS_CALL_VOID(AVSValue_Destroy);
}
inline const AVSValue& AVSValue::operator=(const AVSValue& v) {
  // With no table, assignment leaves the value unchanged and returns it, and operator[] returns
  // the value itself for any index, even one past ArraySize.
  return AVS_CALL(AVSValue_Assign, *this, v);
}
inline const AVSValue& AVSValue::operator[](int index) const {
  return AVS_CALL(AVSValue_Index, *this, index);
}
inline int AVSValue::ArraySize() const {
  return AVS_CALL(AVSValue_ArraySize, 0);
}
inline bool AVSValue::Defined() const {
  return AVS_CALL(AVSValue_Defined, false);
}
inline bool AVSValue::IsClip() const {
  return AVS_CALL(AVSValue_IsClip, false);
}
inline bool AVSValue::IsBool() const {
  return AVS_CALL(AVSValue_IsBool, false);
}
inline bool AVSValue::IsInt() const {
  return AVS_CALL(AVSValue_IsInt, false);
}
inline bool AVSValue::IsFloat() const {
  return AVS_CALL(AVSValue_IsFloat, false);
}
inline bool AVSValue::IsString() const {
  return AVS_CALL(AVSValue_IsString, false);
}
inline bool AVSValue::IsArray() const {
  return AVS_CALL(AVSValue_IsArray, false);
}
inline PClip AVSValue::AsClip() const {
  // With no table, the fallback PClip() constructs nothing, so the result holds nullptr.
  return AVS_CALL(AVSValue_AsClip, PClip());
}
inline int AVSValue::AsInt(int def) const {
  // The fallback ignores def. With no table, AsInt(5) returns 0, not 5; AsFloat, AsString and
  // AsBool behave the same way.
  return AVS_CALL(AVSValue_AsInt, 0, def);
}
inline double AVSValue::AsFloat(float def) const {
  return AVS_CALL(AVSValue_AsFloat, 0.0, def);
}
inline const char* AVSValue::AsString(const char* def) const {
  return AVS_CALL(AVSValue_AsString, nullptr, def);
}
inline bool AVSValue::AsBool(bool def) const {
  return AVS_CALL(AVSValue_AsBool, false, def);
}

#undef AVS_CALL_VOID
#undef AVS_CALL
#undef AVS_LINKED

#endif
