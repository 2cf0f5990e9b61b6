// Plug-in interface of the frame server, interface version 10: the classes a
// plug-in sees and the linkage table through which their non-virtual
// operations reach the host at run time.
//
// A plug-in binary and its host share three things: the virtual tables of
// IScriptEnvironment and IClip, the byte offsets of every AVS_Linkage entry,
// and the layouts of the records that cross between them (VideoInfo,
// AVSValue, the handles, the error type). Names only matter to the compiler;
// those positions are what a host built from another copy of this header
// relies on, so every slot, entry and field below stands where the host's
// own header puts it, including the ones nothing here calls.
// tests/sdk/binary_layout_test.cpp pins each position.
//
// Every non-virtual operation is an inline function that calls through
// AVS_linkage after checking that the table is set and that the host's Size
// reaches the entry; otherwise it yields 0, nothing, or *this. The entries
// point at members with names of their own (the *Impl members), which only
// the host defines, so an inline operation and its implementation never share
// a mangled name.
#ifndef LEVELWISE_SDK_AVISYNTH_H
#define LEVELWISE_SDK_AVISYNTH_H

#include <cassert>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifndef _WIN32
#define __stdcall
#define __cdecl
// On other platforms the calling-convention and declspec keywords expand to nothing, so the same
// declarations compile and the vtables use the platform's single convention.
#define __declspec(x)
#endif

// Byte type of every frame pointer below.
typedef unsigned char BYTE;

// Returned by IClip::GetVersion and used as the default of CheckVersion, so a plug-in built with
// this header reports 10.
enum AvsVersion { AVISYNTH_INTERFACE_VERSION = 10 };

// Default row alignment, in bytes, of NewVideoFrame.
#define FRAME_ALIGN 64

// Plane ids are distinct bits (1, 2, 4); DEFAULT_PLANE, 0, is what the VideoFrame getters take
// when no plane is given.
enum { DEFAULT_PLANE = 0, PLANAR_Y = 1, PLANAR_U = 2, PLANAR_V = 4 };

// Pointers to members of these classes fill the linkage table. MSVC makes
// them 8 bytes only when it knows up front that no class uses multiple or
// virtual inheritance.
#ifdef _MSC_VER
#define AVS_SINGLE_INHERITANCE __single_inheritance
#else
#define AVS_SINGLE_INHERITANCE
#endif
// Each class whose members fill AVS_Linkage is declared here first, so the marker comes before
// every member-pointer type that names it.
struct AVS_SINGLE_INHERITANCE VideoInfo;
class AVS_SINGLE_INHERITANCE VideoFrameBuffer;
class AVS_SINGLE_INHERITANCE VideoFrame;
class AVS_SINGLE_INHERITANCE PClip;
class AVS_SINGLE_INHERITANCE PVideoFrame;
class AVS_SINGLE_INHERITANCE AVSValue;
class AVS_SINGLE_INHERITANCE PFunction;
class AVS_SINGLE_INHERITANCE PDevice;
#undef AVS_SINGLE_INHERITANCE

// Only named by table entries that nothing here calls.
class AVSMap;
// Forward declarations only: a pointer or a reference is all that the table entries naming them
// need.
class Device;
class IFunction;
class INeoEnv;
// An enum with a fixed int base can be declared without its values, which is all the two entries
// returning them require.
enum AvsDeviceType : int;
enum AvsValueType : int;

class IClip;
class IScriptEnvironment;

// Holds only the pointer, so the message text has to outlive the error object.
class AvisynthError {
 public:
  const char* const msg;
  AvisynthError(const char* _msg) : msg(_msg) {}
};

struct AVS_Linkage;
// Declared extern here; until it holds the host's table, every handle and value operation falls
// back.
extern const AVS_Linkage* AVS_linkage;

// Field order and sizes must match the host's record, because GetVideoInfo hands it across by
// reference and NewVideoFrame reads it.
struct VideoInfo {
  int width, height;
  unsigned fps_numerator, fps_denominator;
  int num_frames;
  int pixel_type;
  int audio_samples_per_second;
  int sample_type;
  // At offset 32, which the eight ints before it leave 8-aligned, so no padding enters; nchannels
  // and image_type follow at 40 and 44, making the record 48 bytes.
  int64_t num_audio_samples;
  int nchannels;
  int image_type;

  // Values for pixel_type, used here only as whole constants.
  enum {
    CS_BGR32 = 0x50000002,
    CS_BGR24 = 0x50000001,
    CS_YUY2 = 0x60000004,
    CS_YV12 = 0xA0000008,
    CS_I420 = 0xA0000010,
    CS_Y8 = 0xE0000000,
  };

  // Only these nine queries have inline forms; the table holds many more VideoInfo entries that
  // nothing here calls.
  bool HasVideo() const;
  bool IsRGB() const;
  bool IsRGB24() const;
  bool IsRGB32() const;
  bool IsYUV() const;
  bool IsYUY2() const;
  bool IsYV12() const;
  bool IsY8() const;
  bool IsPlanar() const;

  // Each has the exact type of its AVS_Linkage entry, bool (VideoInfo::*)() const, so its address
  // fits there.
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

// A frame is owned by the host; plug-ins reach it through PVideoFrame. Its
// data members are the host's own business: a plug-in only ever holds a
// pointer and goes through the table.
class VideoFrame {
 public:
  // Pitch is the byte step from one row to the next and may exceed the row size: step rows by
  // GetPitch and copy GetRowSize bytes per row.
  int GetPitch(int plane = DEFAULT_PLANE) const;
  int GetRowSize(int plane = DEFAULT_PLANE) const;
  int GetHeight(int plane = DEFAULT_PLANE) const;
  const BYTE* GetReadPtr(int plane = DEFAULT_PLANE) const;
  // Returns a non-const pointer even on a const frame; writability is the host's to decide,
  // through the environment's MakeWritable.
  BYTE* GetWritePtr(int plane = DEFAULT_PLANE) const;

  int GetPitchImpl(int plane) const;
  int GetRowSizeImpl(int plane) const;
  int GetHeightImpl(int plane) const;
  const BYTE* GetReadPtrImpl(int plane) const;
  BYTE* GetWritePtrImpl(int plane) const;

 private:
  friend class PVideoFrame;
  friend struct HostFrameAccess;

  // Private construction and no copying: only PVideoFrame and HostFrameAccess make frames, so a
  // plug-in never holds one by value.
  VideoFrame() = default;
  VideoFrame(const VideoFrame&) = delete;
  VideoFrame& operator=(const VideoFrame&) = delete;

  // volatile long is 32 bits on Windows and 64 on Linux, matching the host built for each.
  volatile long refcount = 0;
  BYTE* buffer = nullptr;
  size_t buffer_size = 0;
  size_t buffer_align = 0;
  int plane_count = 0;
  // Per-plane offset from buffer, with pitch, row size and height, for up to three planes.
  ptrdiff_t offset[3] = {0, 0, 0};
  int pitch[3] = {0, 0, 0};
  int row_size[3] = {0, 0, 0};
  int height[3] = {0, 0, 0};
};

// The handles have a user-provided copy constructor and destructor, which
// makes both ABIs pass and return them through memory, as the host expects.
class PClip {
 public:
  // Every constructor and assignment goes through the table, so the IClip's reference counting
  // happens in the host.
  PClip();
  PClip(const PClip& x);
  PClip(IClip* x);
  void operator=(IClip* x);
  void operator=(const PClip& x);
  ~PClip();

  IClip* operator->() const { return p; }
  // Lets a handle be tested in a condition; with no table linked, p keeps its null initializer.
  operator void*() const { return p; }
  bool operator!() const { return !p; }

  void ConstructDefaultImpl();
  void ConstructCopyImpl(const PClip& x);
  void ConstructFromClipImpl(IClip* x);
  void AssignClipImpl(IClip* x);
  void AssignCopyImpl(const PClip& x);
  void DestroyImpl();

 private:
  // Set before any constructor body runs, so a constructor that finds no table leaves a null
  // handle.
  IClip* p = nullptr;
};

// Same scheme as PClip for host-owned frames: copying a handle shares the frame rather than its
// pixels.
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

// A tagged value: type is a character code and the union holds the payload; every constructor
// zeroes the whole union through longlong before the host fills it.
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
  AVSValue(const AVSValue* a, int size);
  AVSValue(const AVSValue& a, int size);
  AVSValue(const AVSValue& v);
  ~AVSValue();
  AVSValue& operator=(const AVSValue& v);

  // Indexing and the As* conversions are answered by the host; the As* forms take a default for an
  // undefined value.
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
  void ConstructCopyImpl(const AVSValue& v);
  void DestroyImpl();
  AVSValue& AssignImpl(const AVSValue& v);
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
  // The default 'v' is in place even when no host constructor runs, as for AVSValue() with an
  // unlinked table.
  short type = 'v';
  // A short, so an array holds at most 32767 elements.
  short array_size = 0;
  // 8 bytes on x86-64: the pointers, int64_t and double each fill it, so writing longlong clears
  // every byte.
  union {
    IClip* clip;
    bool boolean;
    int integer;
    float floating_pt;
    const char* string;
    const AVSValue* array;
    IFunction* function;
    int64_t longlong;
    double double_pt;
  };
};

// The reference count sits right after the vtable pointer; on Windows,
// where long is 32 bits, padding keeps a derived class's members at 16.
class IClip {
 public:
  // refcnt starts at 0; PClip, a friend, has it raised and lowered through its table entries.
  IClip() : refcnt(0) {}
  // Slot order is declaration order: GetVersion first, GetVideoInfo sixth, then the destructor;
  // moving one shifts every later slot.
  virtual int __stdcall GetVersion() { return AVISYNTH_INTERFACE_VERSION; }
  // A filter produces frame n here, from 0 up to num_frames - 1.
  virtual PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) = 0;
  virtual bool __stdcall GetParity(int n) = 0;
  virtual void __stdcall GetAudio(void* buf, int64_t start, int64_t count,
                                  IScriptEnvironment* env) = 0;
  // GenericVideoFilter answers 0 for every hint.
  virtual int __stdcall SetCacheHints(int cachehints, int frame_range) = 0;
  virtual const VideoInfo& __stdcall GetVideoInfo() = 0;
  virtual ~IClip() {}

 private:
  friend class PClip;
  friend class AVSValue;
  friend struct HostClipAccess;
  volatile long refcnt;
};

// A pass-through filter: derive from it, change vi in the constructor, and override only what
// differs from the child.
class GenericVideoFilter : public IClip {
 protected:
  PClip child;
  VideoInfo vi;

 public:
  // Copies the child's VideoInfo once, so later changes to vi describe only this filter's output.
  GenericVideoFilter(PClip _child) : child(_child) { vi = child->GetVideoInfo(); }
  // Forwards frame n unchanged; a subclass that alters pixels overrides this and fetches from
  // child itself.
  PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override {
    return child->GetFrame(n, env);
  }
  void __stdcall GetAudio(void* buf, int64_t start, int64_t count,
                          IScriptEnvironment* env) override {
    child->GetAudio(buf, start, count, env);
  }
  const VideoInfo& __stdcall GetVideoInfo() override { return vi; }
  // Field parity is the child's, frame for frame.
  bool __stdcall GetParity(int n) override { return child->GetParity(n); }
  int __stdcall SetCacheHints(int, int) override { return 0; }
};

// Slots are called by position: every one stays in the host's order, also
// those no plug-in here calls, and no virtual name is overloaded (MSVC would
// group the overloads and move the slots after them). ThrowError is not
// marked no-return, so code that relies on it compiles the same everywhere.
class IScriptEnvironment {
 public:
  // The destructor comes first in the vtable, ahead of GetCPUFlags.
  virtual ~IScriptEnvironment() {}

  // Callback of AddFunction: args holds the script arguments as an array, and user_data is the
  // pointer registered with it.
  typedef AVSValue(__cdecl* ApplyFunc)(AVSValue args, void* user_data, IScriptEnvironment* env);
  // Callback of AtExit, run with its user_data when the environment shuts down.
  typedef void(__cdecl* ShutdownFunc)(void* user_data, IScriptEnvironment* env);
  enum PlanarChromaAlignmentMode {
    PlanarChromaAlignmentOff,
    PlanarChromaAlignmentOn,
    PlanarChromaAlignmentTest
  };
  class NotFound {};

  virtual int __stdcall GetCPUFlags() = 0;
  virtual char* __stdcall SaveString(const char* s, int length = -1) = 0;
  // Variadic slots have no __stdcall: a variadic function cannot use it, so the caller cleans the
  // stack under __cdecl.
  virtual char* Sprintf(const char* fmt, ...) = 0;
  virtual char* __stdcall VSprintf(const char* fmt, va_list val) = 0;
  virtual void ThrowError(const char* fmt, ...) = 0;
  // params is the argument-signature string for name, and apply receives user_data on every call.
  virtual void __stdcall AddFunction(const char* name, const char* params, ApplyFunc apply,
                                     void* user_data) = 0;
  virtual bool __stdcall FunctionExists(const char* name) = 0;
  // args is passed by value; arg_names, when given, names the array's elements.
  virtual AVSValue __stdcall Invoke(const char* name, const AVSValue args,
                                    const char* const* arg_names = 0) = 0;
  virtual AVSValue __stdcall GetVar(const char* name) = 0;
  virtual bool __stdcall SetVar(const char* name, const AVSValue& val) = 0;
  virtual bool __stdcall SetGlobalVar(const char* name, const AVSValue& val) = 0;
  virtual void __stdcall PushContext(int level = 0) = 0;
  virtual void __stdcall PopContext() = 0;
  // Allocates a frame for vi's format and size with rows aligned to align bytes; the returned
  // handle holds its reference.
  virtual PVideoFrame __stdcall NewVideoFrame(const VideoInfo& vi, int align = FRAME_ALIGN) = 0;
  // May replace *pvf with a private copy, so that writes do not reach a frame shared elsewhere.
  virtual bool __stdcall MakeWritable(PVideoFrame* pvf) = 0;
  // Copies height rows of row_size bytes, stepping each side by its own pitch.
  virtual void __stdcall BitBlt(BYTE* dstp, int dst_pitch, const BYTE* srcp, int src_pitch,
                                int row_size, int height) = 0;
  virtual void __stdcall AtExit(ShutdownFunc function, void* user_data) = 0;
  virtual void __stdcall CheckVersion(int version = AVISYNTH_INTERFACE_VERSION) = 0;
  virtual PVideoFrame __stdcall Subframe(PVideoFrame src, int rel_offset, int new_pitch,
                                         int new_row_size, int new_height) = 0;
  virtual int __stdcall SetMemoryMax(int mem) = 0;
  virtual int __stdcall SetWorkingDir(const char* newdir) = 0;
  virtual void* __stdcall ManageCache(int key, void* data) = 0;
  virtual bool __stdcall PlanarChromaAlignment(PlanarChromaAlignmentMode key) = 0;
  // The chroma planes take their own offsets and a shared pitch, apart from the luma ones.
  virtual PVideoFrame __stdcall SubframePlanar(PVideoFrame src, int rel_offset, int new_pitch,
                                               int new_row_size, int new_height, int rel_offsetU,
                                               int rel_offsetV, int new_pitchUV) = 0;
  virtual void __stdcall DeleteScriptEnvironment() = 0;
  virtual void __stdcall ApplyMessage(PVideoFrame* frame, const VideoInfo& vi, const char* message,
                                      int size, int textcolor, int halocolor, int bgcolor) = 0;
  // Returns the host's table; until AVS_linkage holds it, every inline operation in this header
  // returns its fallback.
  virtual const AVS_Linkage* __stdcall GetAVSLinkage() = 0;
  // The default argument builds an AVSValue, which itself goes through the table, at each call
  // that omits def.
  virtual AVSValue __stdcall GetVarDef(const char* name, const AVSValue& def = AVSValue()) = 0;
};

// The table the host fills, entry for entry in the host's order. Entries
// are member pointers (16 bytes under the Itanium ABI, 8 under MSVC); the
// two reserved blocks are null in every host of this interface version.
struct AVS_Linkage {
  // Bytes of table the host filled; AVS_LINKED compares each entry's offset with it, so a shorter
  // host table turns the later entries into fallbacks.
  int Size;

  // Under the Itanium ABI Size is followed by 4 bytes of padding, so HasVideo sits at 8 and
  // HasAudio at 24; under MSVC HasAudio is at 16.
  bool (VideoInfo::*HasVideo)() const;
  bool (VideoInfo::*HasAudio)() const;
  bool (VideoInfo::*IsRGB)() const;
  bool (VideoInfo::*IsRGB24)() const;
  bool (VideoInfo::*IsRGB32)() const;
  bool (VideoInfo::*IsYUV)() const;
  bool (VideoInfo::*IsYUY2)() const;
  bool (VideoInfo::*IsYV24)() const;
  bool (VideoInfo::*IsYV16)() const;
  bool (VideoInfo::*IsYV12)() const;
  bool (VideoInfo::*IsYV411)() const;
  bool (VideoInfo::*IsY8)() const;
  bool (VideoInfo::*IsColorSpace)(int) const;
  bool (VideoInfo::*Is)(int) const;
  bool (VideoInfo::*IsPlanar)() const;
  bool (VideoInfo::*IsFieldBased)() const;
  bool (VideoInfo::*IsParityKnown)() const;
  bool (VideoInfo::*IsBFF)() const;
  bool (VideoInfo::*IsTFF)() const;
  bool (VideoInfo::*IsVPlaneFirst)() const;
  int (VideoInfo::*BytesFromPixels)(int) const;
  int (VideoInfo::*RowSize)(int) const;
  int (VideoInfo::*BMPSize)() const;
  int64_t (VideoInfo::*AudioSamplesFromFrames)(int) const;
  int (VideoInfo::*FramesFromAudioSamples)(int64_t) const;
  int64_t (VideoInfo::*AudioSamplesFromBytes)(int64_t) const;
  int64_t (VideoInfo::*BytesFromAudioSamples)(int64_t) const;
  int (VideoInfo::*AudioChannels)() const;
  int (VideoInfo::*SampleType)() const;
  bool (VideoInfo::*IsSampleType)(int) const;
  int (VideoInfo::*SamplesPerSecond)() const;
  int (VideoInfo::*BytesPerAudioSample)() const;
  void (VideoInfo::*SetFieldBased)(bool);
  void (VideoInfo::*Set)(int);
  void (VideoInfo::*Clear)(int);
  int (VideoInfo::*GetPlaneWidthSubsampling)(int) const;
  int (VideoInfo::*GetPlaneHeightSubsampling)(int) const;
  int (VideoInfo::*BitsPerPixel)() const;
  int (VideoInfo::*BytesPerChannelSample)() const;
  void (VideoInfo::*SetFPS)(unsigned, unsigned);
  void (VideoInfo::*MulDivFPS)(unsigned, unsigned);
  bool (VideoInfo::*IsSameColorspace)(const VideoInfo&) const;
  const BYTE* (VideoFrameBuffer::*VFBGetReadPtr)() const;
  BYTE* (VideoFrameBuffer::*VFBGetWritePtr)();
  int (VideoFrameBuffer::*GetDataSize)() const;
  int (VideoFrameBuffer::*GetSequenceNumber)() const;
  int (VideoFrameBuffer::*GetRefcount)() const;
  // GetPitch, GetRowSize and GetHeight use these entry names directly, while the pointer getters
  // use VFGetReadPtr and VFGetWritePtr.
  int (VideoFrame::*GetPitch)(int) const;
  int (VideoFrame::*GetRowSize)(int) const;
  int (VideoFrame::*GetHeight)(int) const;
  VideoFrameBuffer* (VideoFrame::*GetFrameBuffer)() const;
  int (VideoFrame::*GetOffset)(int) const;
  const BYTE* (VideoFrame::*VFGetReadPtr)(int) const;
  bool (VideoFrame::*IsWritable)() const;
  BYTE* (VideoFrame::*VFGetWritePtr)(int) const;
  void (VideoFrame::*VideoFrame_DESTRUCTOR)();
  void (PClip::*PClip_CONSTRUCTOR0)();
  void (PClip::*PClip_CONSTRUCTOR1)(const PClip&);
  void (PClip::*PClip_CONSTRUCTOR2)(IClip*);
  void (PClip::*PClip_OPERATOR_ASSIGN0)(IClip*);
  void (PClip::*PClip_OPERATOR_ASSIGN1)(const PClip&);
  void (PClip::*PClip_DESTRUCTOR)();
  void (PVideoFrame::*PVideoFrame_CONSTRUCTOR0)();
  void (PVideoFrame::*PVideoFrame_CONSTRUCTOR1)(const PVideoFrame&);
  void (PVideoFrame::*PVideoFrame_CONSTRUCTOR2)(VideoFrame*);
  void (PVideoFrame::*PVideoFrame_OPERATOR_ASSIGN0)(VideoFrame*);
  void (PVideoFrame::*PVideoFrame_OPERATOR_ASSIGN1)(const PVideoFrame&);
  void (PVideoFrame::*PVideoFrame_DESTRUCTOR)();
  void (AVSValue::*AVSValue_CONSTRUCTOR0)();
  void (AVSValue::*AVSValue_CONSTRUCTOR1)(IClip*);
  void (AVSValue::*AVSValue_CONSTRUCTOR2)(const PClip&);
  void (AVSValue::*AVSValue_CONSTRUCTOR3)(bool);
  void (AVSValue::*AVSValue_CONSTRUCTOR4)(int);
  void (AVSValue::*AVSValue_CONSTRUCTOR5)(float);
  void (AVSValue::*AVSValue_CONSTRUCTOR6)(double);
  void (AVSValue::*AVSValue_CONSTRUCTOR7)(const char*);
  void (AVSValue::*AVSValue_CONSTRUCTOR8)(const AVSValue*, int);
  void (AVSValue::*AVSValue_CONSTRUCTOR9)(const AVSValue&);
  void (AVSValue::*AVSValue_DESTRUCTOR)();
  AVSValue& (AVSValue::*AVSValue_OPERATOR_ASSIGN)(const AVSValue&);
  const AVSValue& (AVSValue::*AVSValue_OPERATOR_INDEX)(int) const;
  bool (AVSValue::*Defined)() const;
  bool (AVSValue::*IsClip)() const;
  bool (AVSValue::*IsBool)() const;
  bool (AVSValue::*IsInt)() const;
  bool (AVSValue::*IsFloat)() const;
  bool (AVSValue::*IsString)() const;
  bool (AVSValue::*IsArray)() const;
  PClip (AVSValue::*AsClip)() const;
  // The 1 forms take no default; the inline As* members use the 2 forms that do.
  bool (AVSValue::*AsBool1)() const;
  int (AVSValue::*AsInt1)() const;
  const char* (AVSValue::*AsString1)() const;
  double (AVSValue::*AsFloat1)() const;
  bool (AVSValue::*AsBool2)(bool) const;
  int (AVSValue::*AsInt2)(int) const;
  double (AVSValue::*AsDblDef)(double) const;
  double (AVSValue::*AsFloat2)(float) const;
  const char* (AVSValue::*AsString2)(const char*) const;
  int (AVSValue::*ArraySize)() const;
  // 32 entries of padding, so NumComponents lies 32 entry widths after ArraySize.
  void (VideoInfo::*reserved[32])();
  int (VideoInfo::*NumComponents)() const;
  int (VideoInfo::*ComponentSize)() const;
  int (VideoInfo::*BitsPerComponent)() const;
  bool (VideoInfo::*Is444)() const;
  bool (VideoInfo::*Is422)() const;
  bool (VideoInfo::*Is420)() const;
  bool (VideoInfo::*IsY)() const;
  bool (VideoInfo::*IsRGB48)() const;
  bool (VideoInfo::*IsRGB64)() const;
  bool (VideoInfo::*IsYUVA)() const;
  bool (VideoInfo::*IsPlanarRGB)() const;
  bool (VideoInfo::*IsPlanarRGBA)() const;
  // Frame-property entries; their AVSMap type stays incomplete here.
  AVSMap& (VideoFrame::*getProperties)();
  const AVSMap& (VideoFrame::*getConstProperties)();
  void (VideoFrame::*setProperties)(const AVSMap&);
  void (AVSValue::*AVSValue_CONSTRUCTOR11)(const PFunction&);
  bool (AVSValue::*IsFunction)() const;
  void (PFunction::*PFunction_CONSTRUCTOR0)();
  void (PFunction::*PFunction_CONSTRUCTOR1)(IFunction*);
  void (PFunction::*PFunction_CONSTRUCTOR2)(const PFunction&);
  PFunction& (PFunction::*PFunction_OPERATOR_ASSIGN0)(IFunction*);
  PFunction& (PFunction::*PFunction_OPERATOR_ASSIGN1)(const PFunction&);
  void (PFunction::*PFunction_DESTRUCTOR)();
  int (VideoFrame::*VideoFrame_CheckMemory)() const;
  PDevice (VideoFrame::*VideoFrame_GetDevice)() const;
  void (PDevice::*PDevice_CONSTRUCTOR0)();
  void (PDevice::*PDevice_CONSTRUCTOR1)(Device*);
  void (PDevice::*PDevice_CONSTRUCTOR2)(const PDevice&);
  PDevice& (PDevice::*PDevice_OPERATOR_ASSIGN0)(Device*);
  PDevice& (PDevice::*PDevice_OPERATOR_ASSIGN1)(const PDevice&);
  void (PDevice::*PDevice_DESTRUCTOR)();
  AvsDeviceType (PDevice::*PDevice_GetType)() const;
  int (PDevice::*PDevice_GetId)() const;
  int (PDevice::*PDevice_GetIndex)() const;
  const char* (PDevice::*PDevice_GetName)() const;
  bool (VideoFrame::*IsPropertyWritable)() const;
  int (VideoFrame::*VideoFrame_GetPixelType)() const;
  void (VideoFrame::*VideoFrame_AmendPixelType)(int);
  void (VideoFrameBuffer::*VideoFrameBuffer_DESTRUCTOR)();
  AvsValueType (AVSValue::*AVSValue_GetType)() const;
  bool (VideoInfo::*IsChannelMaskKnown)() const;
  void (VideoInfo::*SetChannelMask)(bool, unsigned int);
  unsigned int (VideoInfo::*GetChannelMask)() const;
  // 33 more, so GetNeoEnv stays last in the table the host fills.
  void (VideoInfo::*reserved2[33])();
  // A plain function pointer, not a member pointer, so 8 bytes on both ABIs.
  INeoEnv*(__stdcall* GetNeoEnv)(IScriptEnvironment*);
};

// True when the host's table is set and reaches the given entry.
#define AVS_LINKED(entry) \
  (AVS_linkage && offsetof(AVS_Linkage, entry) < static_cast<size_t>(AVS_linkage->Size))
// Uses this->*, so it works only inside member functions; both arms must share a type, which is
// why operator= and operator[] pass *this as their fallback.
#define AVS_CALL(entry, fallback, ...) \
  (AVS_LINKED(entry) ? (this->*(AVS_linkage->entry))(__VA_ARGS__) : (fallback))
// The do/while(0) wrapper makes the expansion a single statement, so it takes a semicolon like a
// call and nests correctly under an unbraced if.
#define AVS_CALL_VOID(entry, ...)                                      \
  do {                                                                 \
    if (AVS_LINKED(entry)) (this->*(AVS_linkage->entry))(__VA_ARGS__); \
  } while (0)

// The queries have no fallback of their own: an unlinked table reports false for every one.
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

// Without a table, pitch, row size and height all read 0.
inline int VideoFrame::GetPitch(int plane) const {
  return AVS_CALL(GetPitch, 0, plane);
}
inline int VideoFrame::GetRowSize(int plane) const {
  return AVS_CALL(GetRowSize, 0, plane);
}
inline int VideoFrame::GetHeight(int plane) const {
  return AVS_CALL(GetHeight, 0, plane);
}
// VFGetReadPtr rather than a GetReadPtr entry: the table's names differ from the member names
// here.
inline const BYTE* VideoFrame::GetReadPtr(int plane) const {
  return AVS_CALL(VFGetReadPtr, nullptr, plane);
}
inline BYTE* VideoFrame::GetWritePtr(int plane) const {
  return AVS_CALL(VFGetWritePtr, nullptr, plane);
}

// Each handle operation passes this to its table entry; p changes only there.
inline PClip::PClip() {
  AVS_CALL_VOID(PClip_CONSTRUCTOR0);
}
inline PClip::PClip(const PClip& x) {
  AVS_CALL_VOID(PClip_CONSTRUCTOR1, x);
}
inline PClip::PClip(IClip* x) {
  AVS_CALL_VOID(PClip_CONSTRUCTOR2, x);
}
inline void PClip::operator=(IClip* x) {
  AVS_CALL_VOID(PClip_OPERATOR_ASSIGN0, x);
}
inline void PClip::operator=(const PClip& x) {
  AVS_CALL_VOID(PClip_OPERATOR_ASSIGN1, x);
}
inline PClip::~PClip() {
  AVS_CALL_VOID(PClip_DESTRUCTOR);
}

// Same pattern as PClip, through the PVideoFrame entries.
inline PVideoFrame::PVideoFrame() {
  AVS_CALL_VOID(PVideoFrame_CONSTRUCTOR0);
}
inline PVideoFrame::PVideoFrame(const PVideoFrame& x) {
  AVS_CALL_VOID(PVideoFrame_CONSTRUCTOR1, x);
}
inline PVideoFrame::PVideoFrame(VideoFrame* x) {
  AVS_CALL_VOID(PVideoFrame_CONSTRUCTOR2, x);
}
inline void PVideoFrame::operator=(VideoFrame* x) {
  AVS_CALL_VOID(PVideoFrame_OPERATOR_ASSIGN0, x);
}
inline void PVideoFrame::operator=(const PVideoFrame& x) {
  AVS_CALL_VOID(PVideoFrame_OPERATOR_ASSIGN1, x);
}
inline PVideoFrame::~PVideoFrame() {
  AVS_CALL_VOID(PVideoFrame_DESTRUCTOR);
}

// longlong(0) clears the union before the host's constructor runs, so an unlinked value holds
// zero.
inline AVSValue::AVSValue() : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR0);
}
inline AVSValue::AVSValue(IClip* c) : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR1, c);
}
inline AVSValue::AVSValue(const PClip& c) : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR2, c);
}
inline AVSValue::AVSValue(bool b) : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR3, b);
}
inline AVSValue::AVSValue(int i) : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR4, i);
}
inline AVSValue::AVSValue(float f) : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR5, f);
}
inline AVSValue::AVSValue(double f) : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR6, f);
}
inline AVSValue::AVSValue(const char* s) : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR7, s);
}
inline AVSValue::AVSValue(const AVSValue* a, int size) : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR8, a, size);
}
// No entry of its own: the array form with the address of the first element.
inline AVSValue::AVSValue(const AVSValue& a, int size) : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR8, &a, size);
}
inline AVSValue::AVSValue(const AVSValue& v) : longlong(0) {
  AVS_CALL_VOID(AVSValue_CONSTRUCTOR9, v);
}
inline AVSValue::~AVSValue() {
  AVS_CALL_VOID(AVSValue_DESTRUCTOR);
}
inline AVSValue& AVSValue::operator=(const AVSValue& v) {
  // Unlinked, the assignment leaves *this unchanged and returns it.
  return AVS_CALL(AVSValue_OPERATOR_ASSIGN, *this, v);
}
inline const AVSValue& AVSValue::operator[](int index) const {
  // Unlinked, any index yields the value itself.
  return AVS_CALL(AVSValue_OPERATOR_INDEX, *this, index);
}
inline int AVSValue::ArraySize() const {
  return AVS_CALL(ArraySize, 0);
}
inline bool AVSValue::Defined() const {
  return AVS_CALL(Defined, false);
}
inline bool AVSValue::IsClip() const {
  return AVS_CALL(IsClip, false);
}
inline bool AVSValue::IsBool() const {
  return AVS_CALL(IsBool, false);
}
inline bool AVSValue::IsInt() const {
  return AVS_CALL(IsInt, false);
}
inline bool AVSValue::IsFloat() const {
  return AVS_CALL(IsFloat, false);
}
inline bool AVSValue::IsString() const {
  return AVS_CALL(IsString, false);
}
inline bool AVSValue::IsArray() const {
  return AVS_CALL(IsArray, false);
}
inline PClip AVSValue::AsClip() const {
  // The fallback PClip is itself built through the table, which is unlinked here, so it stays
  // null.
  return AVS_CALL(AsClip, PClip(static_cast<IClip*>(nullptr)));
}
// Unlinked, the result is 0, not def.
inline int AVSValue::AsInt(int def) const {
  return AVS_CALL(AsInt2, 0, def);
}
inline double AVSValue::AsFloat(float def) const {
  return AVS_CALL(AsFloat2, 0.0, def);
}
inline const char* AVSValue::AsString(const char* def) const {
  // Unlinked, the result is nullptr, not def.
  return AVS_CALL(AsString2, nullptr, def);
}
inline bool AVSValue::AsBool(bool def) const {
  return AVS_CALL(AsBool2, false, def);
}

#undef AVS_CALL_VOID
#undef AVS_CALL
#undef AVS_LINKED

#endif
