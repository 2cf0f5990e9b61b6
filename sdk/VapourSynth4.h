/* Plug-in interface of the VapourSynth frame server, API 4: the entry point,
 * the two function tables a core hands to a plug-in, the records they pass
 * and the constants they use. Our own declaration of the binary interface
 * (x86-64, Linux and Windows), with the names a plug-in written for it uses,
 * so that the same sources compile against this header and a core's own.
 *
 * API 4.0 by default: the table ends with removeLogHandler, which is all a
 * plug-in loaded by every API-4 core may use. Defining VS_USE_API_41 or
 * VS_USE_LATEST_API before the include adds the members and constants of
 * API 4.1, and VS_GRAPH_API then adds the graph-inspection members.
 *
 * tests/sdk/vs_layout_test.cpp pins every size, offset, member type and
 * value below.
 */
#ifndef VAPOURSYNTH4_H
#define VAPOURSYNTH4_H

#include <stddef.h>
#include <stdint.h>

/* Major goes in the high 16 bits and minor in the low ones: 4.0 is 4 << 16 = 262144 and 4.1 is
   262145, so versions compare as plain integers. */
#define VS_MAKE_VERSION(major, minor) (((major) << 16) | (minor))
#define VAPOURSYNTH_API_MAJOR 4
#if defined(VS_USE_API_41) || defined(VS_USE_LATEST_API)
/* Either macro selects it, and only then do the enum values and VSAPI members guarded by
   VAPOURSYNTH_API_MINOR >= 1 exist. */
#define VAPOURSYNTH_API_MINOR 1
#else
#define VAPOURSYNTH_API_MINOR 0
#endif
/* The value a plug-in gives configPlugin as apiVersion; with the default minor it is 262144. */
#define VAPOURSYNTH_API_VERSION VS_MAKE_VERSION(VAPOURSYNTH_API_MAJOR, VAPOURSYNTH_API_MINOR)
#define VS_AUDIO_FRAME_SAMPLES 3072

#ifdef __cplusplus
/* Keeps the entry point free of C++ name mangling, so the core finds it under its plain name. */
#define VS_EXTERN_C extern "C"
/* In C++ noexcept is part of a function-pointer type, so every table member carries it to match
   the core's declarations; C sees nothing. */
#define VS_NOEXCEPT noexcept
#else
#define VS_EXTERN_C
#define VS_NOEXCEPT
#endif

/* Only 32-bit Windows has a calling convention of its own for the API. */
#if defined(_WIN32) && !defined(_WIN64)
#define VS_CC __stdcall
#else
#define VS_CC
#endif

#if defined(_WIN32)
/* An exported entry point needs dllexport on Windows and default visibility elsewhere, so a
   plug-in built with hidden visibility still exposes it; the return type comes before the calling
   convention. */
#define VS_EXTERNAL_API(ret) VS_EXTERN_C __declspec(dllexport) ret VS_CC
#elif defined(__GNUC__)
#define VS_EXTERNAL_API(ret) VS_EXTERN_C __attribute__((visibility("default"))) ret VS_CC
#else
/* Other compilers get the linkage and calling convention only. */
#define VS_EXTERNAL_API(ret) VS_EXTERN_C ret VS_CC
#endif

/* Opaque: only ever handled through pointers. */
typedef struct VSFrame VSFrame;
typedef struct VSNode VSNode;
typedef struct VSCore VSCore;
typedef struct VSPlugin VSPlugin;
typedef struct VSPluginFunction VSPluginFunction;
typedef struct VSFunction VSFunction;
typedef struct VSMap VSMap;
typedef struct VSLogHandle VSLogHandle;
typedef struct VSFrameContext VSFrameContext;
/* VSPLUGINAPI and VSAPI are defined below; the other names stay incomplete, and a plug-in only
   hands their pointers back to the core. */
typedef struct VSPLUGINAPI VSPLUGINAPI;
typedef struct VSAPI VSAPI;

/* Stored in VSVideoFormat::colorFamily and in the top four bits of a preset format id. */
typedef enum VSColorFamily { cfUndefined = 0, cfGray = 1, cfRGB = 2, cfYUV = 3 } VSColorFamily;

/* Integer samples count their significant bits in bitsPerSample; float samples come in 16 and 32
   bits, as the H and S presets show. */
typedef enum VSSampleType { stInteger = 0, stFloat = 1 } VSSampleType;

/* A format id packs its description:
 * (colorFamily << 28) | (sampleType << 24) | (bitsPerSample << 16) | (subSamplingW << 8) |
 * subSamplingH */
#define VS_PRESET_FORMAT_ID(family, sample, bits, ssw, ssh) \
  ((family << 28) | (sample << 24) | (bits << 16) | (ssw << 8) | (ssh))

/* Each id packs its description by the formula above: pfYUV420P8 is (3 << 28) | (0 << 24) | (8 <<
   16) | (1 << 8) | 1 = 0x30080101, and queryVideoFormatID packs parts the same way. */
typedef enum VSPresetVideoFormat {
  /* Every field zero, so the id is 0 as well. */
  pfNone = 0,

  pfGray8 = VS_PRESET_FORMAT_ID(cfGray, stInteger, 8, 0, 0),
  pfGray9 = VS_PRESET_FORMAT_ID(cfGray, stInteger, 9, 0, 0),
  pfGray10 = VS_PRESET_FORMAT_ID(cfGray, stInteger, 10, 0, 0),
  pfGray12 = VS_PRESET_FORMAT_ID(cfGray, stInteger, 12, 0, 0),
  pfGray14 = VS_PRESET_FORMAT_ID(cfGray, stInteger, 14, 0, 0),
  pfGray16 = VS_PRESET_FORMAT_ID(cfGray, stInteger, 16, 0, 0),
  /* Same family and depth as pfGrayS; only the sample-type field tells 32-bit integer from float. */
  pfGray32 = VS_PRESET_FORMAT_ID(cfGray, stInteger, 32, 0, 0),
  pfGrayH = VS_PRESET_FORMAT_ID(cfGray, stFloat, 16, 0, 0),
  pfGrayS = VS_PRESET_FORMAT_ID(cfGray, stFloat, 32, 0, 0),

  /* Subsampling is a log2: 2 across and 2 down means a 16 x 16 plane has 4 x 4 chroma samples. */
  pfYUV410P8 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 8, 2, 2),
  /* Quarter width, full height: 2 across and 0 down. */
  pfYUV411P8 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 8, 2, 0),
  /* Full width, half height: 0 across and 1 down. */
  pfYUV440P8 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 8, 0, 1),

  /* Each bit depth below repeats the same three subsamplings: (1, 1) for 4:2:0, (1, 0) for 4:2:2
     and (0, 0) for 4:4:4. */
  pfYUV420P8 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 8, 1, 1),
  pfYUV422P8 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 8, 1, 0),
  pfYUV444P8 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 8, 0, 0),

  /* From 9 bits on, bitsPerSample counts only the significant bits while storage takes 2 bytes per
     sample. */
  pfYUV420P9 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 9, 1, 1),
  pfYUV422P9 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 9, 1, 0),
  pfYUV444P9 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 9, 0, 0),

  pfYUV420P10 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 10, 1, 1),
  pfYUV422P10 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 10, 1, 0),
  pfYUV444P10 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 10, 0, 0),

  pfYUV420P12 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 12, 1, 1),
  pfYUV422P12 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 12, 1, 0),
  pfYUV444P12 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 12, 0, 0),

  pfYUV420P14 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 14, 1, 1),
  pfYUV422P14 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 14, 1, 0),
  pfYUV444P14 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 14, 0, 0),

  pfYUV420P16 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 16, 1, 1),
  pfYUV422P16 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 16, 1, 0),
  pfYUV444P16 = VS_PRESET_FORMAT_ID(cfYUV, stInteger, 16, 0, 0),

#if VAPOURSYNTH_API_MINOR >= 1
  /* The float 4:2:0 and 4:2:2 ids exist only from API 4.1; the float 4:4:4 ids below are declared
     in both versions. */
  pfYUV420PH = VS_PRESET_FORMAT_ID(cfYUV, stFloat, 16, 1, 1),
  pfYUV420PS = VS_PRESET_FORMAT_ID(cfYUV, stFloat, 32, 1, 1),
  pfYUV422PH = VS_PRESET_FORMAT_ID(cfYUV, stFloat, 16, 1, 0),
  pfYUV422PS = VS_PRESET_FORMAT_ID(cfYUV, stFloat, 32, 1, 0),
#endif
  pfYUV444PH = VS_PRESET_FORMAT_ID(cfYUV, stFloat, 16, 0, 0),
  pfYUV444PS = VS_PRESET_FORMAT_ID(cfYUV, stFloat, 32, 0, 0),

  /* RGB names count the bits of all three planes: 24 is 3 x 8 and 48 is 3 x 16. */
  pfRGB24 = VS_PRESET_FORMAT_ID(cfRGB, stInteger, 8, 0, 0),
  pfRGB27 = VS_PRESET_FORMAT_ID(cfRGB, stInteger, 9, 0, 0),
  pfRGB30 = VS_PRESET_FORMAT_ID(cfRGB, stInteger, 10, 0, 0),
  pfRGB36 = VS_PRESET_FORMAT_ID(cfRGB, stInteger, 12, 0, 0),
  pfRGB42 = VS_PRESET_FORMAT_ID(cfRGB, stInteger, 14, 0, 0),
  pfRGB48 = VS_PRESET_FORMAT_ID(cfRGB, stInteger, 16, 0, 0),

  /* Half and single precision float RGB, 16 and 32 bits per sample. */
  pfRGBH = VS_PRESET_FORMAT_ID(cfRGB, stFloat, 16, 0, 0),
  pfRGBS = VS_PRESET_FORMAT_ID(cfRGB, stFloat, 32, 0, 0)
} VSPresetVideoFormat;

#undef VS_PRESET_FORMAT_ID

/* How the core may schedule a filter's getFrame calls; passed as filterMode to the create*Filter
   members. */
typedef enum VSFilterMode {
  fmParallel = 0,
  fmParallelRequests = 1,
  fmUnordered = 2,
  fmFrameState = 3
} VSFilterMode;

/* The kind of a node or frame, as getNodeType and getFrameType report it. */
typedef enum VSMediaType { mtVideo = 1, mtAudio = 2 } VSMediaType;

/* Each value is a bit index in VSAudioFormat::channelLayout: front left plus front right gives (1
   << 0) | (1 << 1) = 3. */
typedef enum VSAudioChannels {
  acFrontLeft = 0,
  acFrontRight = 1,
  acFrontCenter = 2,
  acLowFrequency = 3,
  acBackLeft = 4,
  acBackRight = 5,
  acFrontLeftOFCenter = 6,
  acFrontRightOFCenter = 7,
  acBackCenter = 8,
  acSideLeft = 9,
  acSideRight = 10,
  acTopCenter = 11,
  acTopFrontLeft = 12,
  acTopFrontCenter = 13,
  acTopFrontRight = 14,
  acTopBackLeft = 15,
  acTopBackCenter = 16,
  acTopBackRight = 17,
  /* Values 18 to 28 are unused, and the highest bit, 35, still fits the 64-bit layout mask. */
  acStereoLeft = 29,
  acStereoRight = 30,
  acWideLeft = 31,
  acWideRight = 32,
  acSurroundDirectLeft = 33,
  acSurroundDirectRight = 34,
  acLowFrequency2 = 35
} VSAudioChannels;

/* What mapGetType reports for a key and the type mapSetEmpty creates; ptUnset marks a key that is
   not present. */
typedef enum VSPropertyType {
  ptUnset = 0,
  ptInt = 1,
  ptFloat = 2,
  ptData = 3,
  ptFunction = 4,
  ptVideoNode = 5,
  ptAudioNode = 6,
  ptVideoFrame = 7,
  ptAudioFrame = 8
} VSPropertyType;

/* peIndex is declared before peError; the values are what count. */
typedef enum VSMapPropertyError {
  /* Written through the int* error parameter of the mapGet* members, so a caller can tell a
     missing key, a wrong type and a bad index apart. */
  peSuccess = 0,
  peUnset = 1,
  peType = 2,
  peIndex = 4,
  peError = 3
} VSMapPropertyError;

/* The append argument of the mapSet* members: maReplace drops the key's existing elements first,
   maAppend adds one more. */
typedef enum VSMapAppendMode { maReplace = 0, maAppend = 1 } VSMapAppendMode;

/* Passed to a VSFilterGetFrame as activationReason; arError is negative, so the parameter stays a
   signed int. */
typedef enum VSActivationReason {
  arInitial = 0,
  arAllFramesReady = 1,
  arError = -1
} VSActivationReason;

/* Severity for logMessage and for a VSLogHandler's msgType, lowest to highest. */
typedef enum VSMessageType {
  mtDebug = 0,
  mtInformation = 1,
  mtWarning = 2,
  mtCritical = 3,
  mtFatal = 4
} VSMessageType;

/* Bit flags for createCore that combine with |: 1 | 2 = 3 both enables graph inspection and
   disables auto-loading. */
typedef enum VSCoreCreationFlags {
  ccfEnableGraphInspection = 1,
  ccfDisableAutoLoading = 2,
  ccfDisableLibraryUnloading = 4
} VSCoreCreationFlags;

/* The flags argument of configPlugin. */
typedef enum VSPluginConfigFlags { pcModifiable = 1 } VSPluginConfigFlags;

/* Type hint of mapSetData and mapGetDataTypeHint; dtUnknown is -1, so this too needs a signed int. */
typedef enum VSDataTypeHint { dtUnknown = -1, dtBinary = 0, dtUtf8 = 1 } VSDataTypeHint;

/* Declared per input in VSFilterDependency::requestPattern. */
typedef enum VSRequestPattern {
  rpGeneral = 0,
  rpNoFrameReuse = 1,
  rpStrictSpatial = 2
#if VAPOURSYNTH_API_MINOR >= 1
  ,
  /* Declared only with the 4.1 API; the comma sits inside the guard, so the 4.0 enum ends on
     rpStrictSpatial without a trailing comma. */
  rpFrameReuseLastOnly = 3
#endif
} VSRequestPattern;

/* Argument of setCacheMode: cmAuto leaves the choice to the core, while the other two force the
   cache off or on. */
typedef enum VSCacheMode { cmAuto = -1, cmForceDisable = 0, cmForceEnable = 1 } VSCacheMode;

/* Filled by queryVideoFormat and getVideoFormatByID, and read per frame through
   getVideoFrameFormat. */
typedef struct VSVideoFormat {
  int colorFamily;    /* VSColorFamily */
  int sampleType;     /* VSSampleType */
  int bitsPerSample;  /* significant bits */
  int bytesPerSample; /* storage: 1, 2 or 4 */
  int subSamplingW;   /* log2 of the chroma planes' horizontal subsampling */
  int subSamplingH;   /* log2 of their vertical subsampling */
  int numPlanes;
} VSVideoFormat;

typedef struct VSVideoInfo {
  VSVideoFormat format; /* all zero: the format varies per frame */
  int64_t fpsNum;       /* reduced; 0/0: variable frame rate */
  int64_t fpsDen;
  int width; /* both 0: the size varies per frame */
  int height;
  /* An int, so a clip reports at most 2147483647 frames. */
  int numFrames;
} VSVideoInfo;

typedef struct VSAudioFormat {
  int sampleType;
  int bitsPerSample;
  int bytesPerSample;
  int numChannels;
  uint64_t channelLayout; /* bit (1 << VSAudioChannels) per channel present */
} VSAudioFormat;

typedef struct VSAudioInfo {
  VSAudioFormat format;
  int sampleRate;
  /* The sample count is 64-bit while frames are int; at VS_AUDIO_FRAME_SAMPLES per frame, 48000
     samples take 48000 / 3072 = 15.6, rounded up to 16 frames. */
  int64_t numSamples;
  int numFrames;
} VSAudioInfo;

/* Filled by getCoreInfo into a record the caller owns; api carries the VS_MAKE_VERSION packing. */
typedef struct VSCoreInfo {
  const char* versionString;
  int core;
  int api;
  int numThreads;
  int64_t maxFramebufferSize;
  int64_t usedFramebufferSize;
} VSCoreInfo;

/* One entry per input node given to the create*Filter members, with numDeps counting them. */
typedef struct VSFilterDependency {
  VSNode* source;
  int requestPattern; /* VSRequestPattern */
} VSFilterDependency;

/* What the core calls in a plug-in. None of these is noexcept; a plug-in
 * still lets nothing unwind out of them. */
typedef const VSAPI*(VS_CC* VSGetVapourSynthAPI)(int version);
/* Signature of functions registered with registerFunction: arguments arrive in in, while results
   and errors go to out. */
typedef void(VS_CC* VSPublicFunction)(const VSMap* in, VSMap* out, void* userData, VSCore* core,
                                      const VSAPI* vsapi);
/* Signature of the plug-in's entry point, through which it configures itself and registers its
   functions. */
typedef void(VS_CC* VSInitPlugin)(VSPlugin* plugin, const VSPLUGINAPI* vspapi);
typedef void(VS_CC* VSFreeFunctionData)(void* userData);
/* The core calls it with arInitial, where a filter requests its inputs, then with arAllFramesReady
   to produce frame n; frameData keeps per-request state between the two calls. */
typedef const VSFrame*(VS_CC* VSFilterGetFrame)(int n, int activationReason, void* instanceData,
                                                void** frameData, VSFrameContext* frameCtx,
                                                VSCore* core, const VSAPI* vsapi);
/* Releases instanceData once the node goes away. */
typedef void(VS_CC* VSFilterFree)(void* instanceData, VSCore* core, const VSAPI* vsapi);
/* Completion for getFrameAsync; on failure f is null and errorMsg holds the reason. */
typedef void(VS_CC* VSFrameDoneCallback)(void* userData, const VSFrame* f, int n, VSNode* node,
                                         const char* errorMsg);
typedef void(VS_CC* VSLogHandler)(int msgType, const char* msg, void* userData);
typedef void(VS_CC* VSLogHandlerFree)(void* userData);

/* Valid during the entry point only. */
struct VSPLUGINAPI {
  /* Returns the core's version in VS_MAKE_VERSION packing, so a plug-in can check the minor before
     it uses 4.1 members. */
  int(VS_CC* getAPIVersion)(void) VS_NOEXCEPT;
  /* Called in the entry point before registerFunction; identifier and pluginNamespace name the
     plug-in, and flags takes VSPluginConfigFlags. */
  int(VS_CC* configPlugin)(const char* identifier, const char* pluginNamespace, const char* name,
                           int pluginVersion, int apiVersion, int flags,
                           VSPlugin* plugin) VS_NOEXCEPT;
  /* args and returnType are the core's textual signature strings, and functionData reaches
     argsFunc as its userData. */
  int(VS_CC* registerFunction)(const char* name, const char* args, const char* returnType,
                               VSPublicFunction argsFunc, void* functionData,
                               VSPlugin* plugin) VS_NOEXCEPT;
};

/* Member i lies at byte offset 8 * i. */
struct VSAPI {
  /* Filters */
  void(VS_CC* createVideoFilter)(VSMap* out, const char* name, const VSVideoInfo* vi,
                                 VSFilterGetFrame getFrame, VSFilterFree free, int filterMode,
                                 const VSFilterDependency* dependencies, int numDeps,
                                 void* instanceData, VSCore* core) VS_NOEXCEPT;
  /* The 2 forms return the node instead of storing it in out, and the caller then holds a
     reference to release with freeNode. */
  VSNode*(VS_CC* createVideoFilter2)(const char* name, const VSVideoInfo* vi,
                                     VSFilterGetFrame getFrame, VSFilterFree free, int filterMode,
                                     const VSFilterDependency* dependencies, int numDeps,
                                     void* instanceData, VSCore* core)VS_NOEXCEPT;
  void(VS_CC* createAudioFilter)(VSMap* out, const char* name, const VSAudioInfo* ai,
                                 VSFilterGetFrame getFrame, VSFilterFree free, int filterMode,
                                 const VSFilterDependency* dependencies, int numDeps,
                                 void* instanceData, VSCore* core) VS_NOEXCEPT;
  VSNode*(VS_CC* createAudioFilter2)(const char* name, const VSAudioInfo* ai,
                                     VSFilterGetFrame getFrame, VSFilterFree free, int filterMode,
                                     const VSFilterDependency* dependencies, int numDeps,
                                     void* instanceData, VSCore* core)VS_NOEXCEPT;
  int(VS_CC* setLinearFilter)(VSNode* node) VS_NOEXCEPT;
  /* setCacheMode takes a VSCacheMode; setCacheOptions sets the cache's fixed size, maximum size
     and history size. */
  void(VS_CC* setCacheMode)(VSNode* node, int mode) VS_NOEXCEPT;
  void(VS_CC* setCacheOptions)(VSNode* node, int fixedSize, int maxSize,
                               int maxHistorySize) VS_NOEXCEPT;

  /* Nodes are reference-counted: every addNodeRef, and every node handed to the caller, needs a
     matching freeNode. */
  void(VS_CC* freeNode)(VSNode* node) VS_NOEXCEPT;
  VSNode*(VS_CC* addNodeRef)(VSNode* node)VS_NOEXCEPT;
  int(VS_CC* getNodeType)(VSNode* node) VS_NOEXCEPT;
  /* The returned pointers belong to the node and stay valid while it is referenced. */
  const VSVideoInfo*(VS_CC* getVideoInfo)(VSNode* node)VS_NOEXCEPT;
  const VSAudioInfo*(VS_CC* getAudioInfo)(VSNode* node)VS_NOEXCEPT;

  /* Frames */
  VSFrame*(VS_CC* newVideoFrame)(const VSVideoFormat* format, int width, int height,
                                 const VSFrame* propSrc, VSCore* core)VS_NOEXCEPT;
  /* newVideoFrame2 takes each plane from a frame in planeSrc, with planes naming which plane of
     that frame; propSrc, when given, supplies the properties. */
  VSFrame*(VS_CC* newVideoFrame2)(const VSVideoFormat* format, int width, int height,
                                  const VSFrame** planeSrc, const int* planes,
                                  const VSFrame* propSrc, VSCore* core)VS_NOEXCEPT;
  VSFrame*(VS_CC* newAudioFrame)(const VSAudioFormat* format, int numSamples,
                                 const VSFrame* propSrc, VSCore* core)VS_NOEXCEPT;
  VSFrame*(VS_CC* newAudioFrame2)(const VSAudioFormat* format, int numSamples,
                                  const VSFrame** channelSrc, const int* channels,
                                  const VSFrame* propSrc, VSCore* core)VS_NOEXCEPT;
  /* freeFrame drops one reference, while addFrameRef adds one and returns the same frame. */
  void(VS_CC* freeFrame)(const VSFrame* f) VS_NOEXCEPT;
  const VSFrame*(VS_CC* addFrameRef)(const VSFrame* f)VS_NOEXCEPT;
  /* copyFrame gives a writable frame; a frame from getFrameFilter is const and has to be copied
     before its pixels or properties change. */
  VSFrame*(VS_CC* copyFrame)(const VSFrame* f, VSCore* core)VS_NOEXCEPT;
  const VSMap*(VS_CC* getFramePropertiesRO)(const VSFrame* f)VS_NOEXCEPT;
  VSMap*(VS_CC* getFramePropertiesRW)(VSFrame* f)VS_NOEXCEPT;

  /* The stride is in bytes and may exceed a row's width times bytesPerSample, so rows are stepped
     by it rather than by the width. */
  ptrdiff_t(VS_CC* getStride)(const VSFrame* f, int plane) VS_NOEXCEPT;
  const uint8_t*(VS_CC* getReadPtr)(const VSFrame* f, int plane)VS_NOEXCEPT;
  uint8_t*(VS_CC* getWritePtr)(VSFrame* f, int plane)VS_NOEXCEPT;

  const VSVideoFormat*(VS_CC* getVideoFrameFormat)(const VSFrame* f)VS_NOEXCEPT;
  const VSAudioFormat*(VS_CC* getAudioFrameFormat)(const VSFrame* f)VS_NOEXCEPT;
  int(VS_CC* getFrameType)(const VSFrame* f) VS_NOEXCEPT;
  /* Sizes are per plane, so chroma planes report subsampled sizes: a 1920-wide 4:2:0 frame gives
     960 for plane 1. */
  int(VS_CC* getFrameWidth)(const VSFrame* f, int plane) VS_NOEXCEPT;
  int(VS_CC* getFrameHeight)(const VSFrame* f, int plane) VS_NOEXCEPT;
  int(VS_CC* getFrameLength)(const VSFrame* f) VS_NOEXCEPT;

  /* Formats */
  int(VS_CC* getVideoFormatName)(const VSVideoFormat* format, char* buffer) VS_NOEXCEPT;
  /* The name members write into a caller's buffer; queryVideoFormat and queryAudioFormat fill a
     format from its parts. */
  int(VS_CC* getAudioFormatName)(const VSAudioFormat* format, char* buffer) VS_NOEXCEPT;
  int(VS_CC* queryVideoFormat)(VSVideoFormat* format, int colorFamily, int sampleType,
                               int bitsPerSample, int subSamplingW, int subSamplingH,
                               VSCore* core) VS_NOEXCEPT;
  int(VS_CC* queryAudioFormat)(VSAudioFormat* format, int sampleType, int bitsPerSample,
                               uint64_t channelLayout, VSCore* core) VS_NOEXCEPT;
  uint32_t(VS_CC* queryVideoFormatID)(int colorFamily, int sampleType, int bitsPerSample,
                                      int subSamplingW, int subSamplingH, VSCore* core) VS_NOEXCEPT;
  /* Turns a packed id, such as a preset, back into a full VSVideoFormat. */
  int(VS_CC* getVideoFormatByID)(VSVideoFormat* format, uint32_t id, VSCore* core) VS_NOEXCEPT;

  /* Frame requests */
  const VSFrame*(VS_CC* getFrame)(int n, VSNode* node, char* errorMsg, int bufSize)VS_NOEXCEPT;
  /* getFrame blocks and writes any failure into errorMsg, at most bufSize bytes; getFrameAsync
     returns at once and reports through callback. */
  void(VS_CC* getFrameAsync)(int n, VSNode* node, VSFrameDoneCallback callback,
                             void* userData) VS_NOEXCEPT;
  /* Used inside a VSFilterGetFrame: requestFrameFilter during arInitial, then getFrameFilter for
     the same n during arAllFramesReady. */
  const VSFrame*(VS_CC* getFrameFilter)(int n, VSNode* node, VSFrameContext* frameCtx)VS_NOEXCEPT;
  void(VS_CC* requestFrameFilter)(int n, VSNode* node, VSFrameContext* frameCtx) VS_NOEXCEPT;
  void(VS_CC* releaseFrameEarly)(VSNode* node, int n, VSFrameContext* frameCtx) VS_NOEXCEPT;
  void(VS_CC* cacheFrame)(const VSFrame* frame, int n, VSFrameContext* frameCtx) VS_NOEXCEPT;
  /* Marks the current request as failed; the filter's getFrame then returns null. */
  void(VS_CC* setFilterError)(const char* errorMessage, VSFrameContext* frameCtx) VS_NOEXCEPT;

  /* Functions */
  VSFunction*(VS_CC* createFunction)(VSPublicFunction func, void* userData, VSFreeFunctionData free,
                                     VSCore* core)VS_NOEXCEPT;
  /* Functions are reference-counted like nodes and frames. */
  void(VS_CC* freeFunction)(VSFunction* f) VS_NOEXCEPT;
  VSFunction*(VS_CC* addFunctionRef)(VSFunction* f)VS_NOEXCEPT;
  /* Arguments go in through in, and results or an error come back in out. */
  void(VS_CC* callFunction)(VSFunction* func, const VSMap* in, VSMap* out) VS_NOEXCEPT;

  /* Maps */
  VSMap*(VS_CC* createMap)(void)VS_NOEXCEPT;
  void(VS_CC* freeMap)(VSMap* map) VS_NOEXCEPT;
  /* clearMap removes every key but keeps the map itself, which freeMap releases. */
  void(VS_CC* clearMap)(VSMap* map) VS_NOEXCEPT;
  void(VS_CC* copyMap)(const VSMap* src, VSMap* dst) VS_NOEXCEPT;

  /* A public function reports failure by storing an error in its out map, which mapGetError reads
     back. */
  void(VS_CC* mapSetError)(VSMap* map, const char* errorMessage) VS_NOEXCEPT;
  const char*(VS_CC* mapGetError)(const VSMap* map)VS_NOEXCEPT;

  int(VS_CC* mapNumKeys)(const VSMap* map) VS_NOEXCEPT;
  const char*(VS_CC* mapGetKey)(const VSMap* map, int index)VS_NOEXCEPT;
  int(VS_CC* mapDeleteKey)(VSMap* map, const char* key) VS_NOEXCEPT;
  int(VS_CC* mapNumElements)(const VSMap* map, const char* key) VS_NOEXCEPT;
  int(VS_CC* mapGetType)(const VSMap* map, const char* key) VS_NOEXCEPT;
  int(VS_CC* mapSetEmpty)(VSMap* map, const char* key, int type) VS_NOEXCEPT;

  /* Reads element index of key, with error receiving a VSMapPropertyError value. */
  int64_t(VS_CC* mapGetInt)(const VSMap* map, const char* key, int index, int* error) VS_NOEXCEPT;
  /* The Saturated forms clamp the 64-bit value into int, or the double into float, instead of
     truncating. */
  int(VS_CC* mapGetIntSaturated)(const VSMap* map, const char* key, int index,
                                 int* error) VS_NOEXCEPT;
  const int64_t*(VS_CC* mapGetIntArray)(const VSMap* map, const char* key, int* error)VS_NOEXCEPT;
  /* append takes a VSMapAppendMode value. */
  int(VS_CC* mapSetInt)(VSMap* map, const char* key, int64_t i, int append) VS_NOEXCEPT;
  /* The array setters replace the key with size elements taken from the given array. */
  int(VS_CC* mapSetIntArray)(VSMap* map, const char* key, const int64_t* i, int size) VS_NOEXCEPT;

  double(VS_CC* mapGetFloat)(const VSMap* map, const char* key, int index, int* error) VS_NOEXCEPT;
  float(VS_CC* mapGetFloatSaturated)(const VSMap* map, const char* key, int index,
                                     int* error) VS_NOEXCEPT;
  const double*(VS_CC* mapGetFloatArray)(const VSMap* map, const char* key, int* error)VS_NOEXCEPT;
  int(VS_CC* mapSetFloat)(VSMap* map, const char* key, double d, int append) VS_NOEXCEPT;
  int(VS_CC* mapSetFloatArray)(VSMap* map, const char* key, const double* d, int size) VS_NOEXCEPT;

  /* The data need not end in a null byte; mapGetDataSize gives its length and mapGetDataTypeHint
     whether it is text. */
  const char*(VS_CC* mapGetData)(const VSMap* map, const char* key, int index,
                                 int* error)VS_NOEXCEPT;
  int(VS_CC* mapGetDataSize)(const VSMap* map, const char* key, int index, int* error) VS_NOEXCEPT;
  int(VS_CC* mapGetDataTypeHint)(const VSMap* map, const char* key, int index,
                                 int* error) VS_NOEXCEPT;
  /* type takes a VSDataTypeHint, and a negative size means the length of a null-terminated string. */
  int(VS_CC* mapSetData)(VSMap* map, const char* key, const char* data, int size, int type,
                         int append) VS_NOEXCEPT;

  /* Returns a new reference, which the caller releases with freeNode. */
  VSNode*(VS_CC* mapGetNode)(const VSMap* map, const char* key, int index, int* error)VS_NOEXCEPT;
  int(VS_CC* mapSetNode)(VSMap* map, const char* key, VSNode* node, int append) VS_NOEXCEPT;
  /* The Consume forms take over the caller's reference to the node, frame or function instead of
     adding one. */
  int(VS_CC* mapConsumeNode)(VSMap* map, const char* key, VSNode* node, int append) VS_NOEXCEPT;

  /* Returns a new frame reference, released with freeFrame. */
  const VSFrame*(VS_CC* mapGetFrame)(const VSMap* map, const char* key, int index,
                                     int* error)VS_NOEXCEPT;
  int(VS_CC* mapSetFrame)(VSMap* map, const char* key, const VSFrame* f, int append) VS_NOEXCEPT;
  int(VS_CC* mapConsumeFrame)(VSMap* map, const char* key, const VSFrame* f,
                              int append) VS_NOEXCEPT;

  VSFunction*(VS_CC* mapGetFunction)(const VSMap* map, const char* key, int index,
                                     int* error)VS_NOEXCEPT;
  int(VS_CC* mapSetFunction)(VSMap* map, const char* key, VSFunction* func, int append) VS_NOEXCEPT;
  int(VS_CC* mapConsumeFunction)(VSMap* map, const char* key, VSFunction* func,
                                 int append) VS_NOEXCEPT;

  /* Plug-ins */
  int(VS_CC* registerFunction)(const char* name, const char* args, const char* returnType,
                               VSPublicFunction argsFunc, void* functionData,
                               VSPlugin* plugin) VS_NOEXCEPT;
  /* Each lookup returns null when no plug-in matches; getNextPlugin, starting from null, walks
     every loaded plug-in. */
  VSPlugin*(VS_CC* getPluginByID)(const char* identifier, VSCore* core)VS_NOEXCEPT;
  VSPlugin*(VS_CC* getPluginByNamespace)(const char* ns, VSCore* core)VS_NOEXCEPT;
  VSPlugin*(VS_CC* getNextPlugin)(VSPlugin* plugin, VSCore* core)VS_NOEXCEPT;
  const char*(VS_CC* getPluginName)(VSPlugin* plugin)VS_NOEXCEPT;
  const char*(VS_CC* getPluginID)(VSPlugin* plugin)VS_NOEXCEPT;
  const char*(VS_CC* getPluginNamespace)(VSPlugin* plugin)VS_NOEXCEPT;
  /* Starting from a null func walks a plug-in's functions in turn. */
  VSPluginFunction*(VS_CC* getNextPluginFunction)(VSPluginFunction* func,
                                                  VSPlugin* plugin)VS_NOEXCEPT;
  VSPluginFunction*(VS_CC* getPluginFunctionByName)(const char* name, VSPlugin* plugin)VS_NOEXCEPT;
  const char*(VS_CC* getPluginFunctionName)(VSPluginFunction* func)VS_NOEXCEPT;
  const char*(VS_CC* getPluginFunctionArguments)(VSPluginFunction* func)VS_NOEXCEPT;
  const char*(VS_CC* getPluginFunctionReturnType)(VSPluginFunction* func)VS_NOEXCEPT;
  const char*(VS_CC* getPluginPath)(const VSPlugin* plugin)VS_NOEXCEPT;
  int(VS_CC* getPluginVersion)(const VSPlugin* plugin) VS_NOEXCEPT;
  /* Calls a plug-in function by name; the returned map belongs to the caller and carries any
     error, read with mapGetError. */
  VSMap*(VS_CC* invoke)(VSPlugin* plugin, const char* name, const VSMap* args)VS_NOEXCEPT;

  /* Cores */
  VSCore*(VS_CC* createCore)(int flags)VS_NOEXCEPT;
  /* createCore takes VSCoreCreationFlags, and freeCore ends a core made that way. */
  void(VS_CC* freeCore)(VSCore* core) VS_NOEXCEPT;
  /* Sets the cache limit in bytes and returns the limit then in effect. */
  int64_t(VS_CC* setMaxCacheSize)(int64_t bytes, VSCore* core) VS_NOEXCEPT;
  int(VS_CC* setThreadCount)(int threads, VSCore* core) VS_NOEXCEPT;
  void(VS_CC* getCoreInfo)(VSCore* core, VSCoreInfo* info) VS_NOEXCEPT;
  int(VS_CC* getAPIVersion)(void) VS_NOEXCEPT;

  /* Logging */
  void(VS_CC* logMessage)(int msgType, const char* msg, VSCore* core) VS_NOEXCEPT;
  /* Returns the handle that removeLogHandler takes; free is called with userData when the handler
     is removed. */
  VSLogHandle*(VS_CC* addLogHandler)(VSLogHandler handler, VSLogHandlerFree free, void* userData,
                                     VSCore* core)VS_NOEXCEPT;
  /* Last member of API 4.0; a plug-in checks getAPIVersion before it calls any member after this
     one. */
  int(VS_CC* removeLogHandler)(VSLogHandle* handle, VSCore* core) VS_NOEXCEPT;

#if VAPOURSYNTH_API_MINOR >= 1
  /* API 4.1 */
  void(VS_CC* clearNodeCache)(VSNode* node) VS_NOEXCEPT;
  /* Drop the cached frames of one node or of every node in a core. */
  void(VS_CC* clearCoreCaches)(VSCore* core) VS_NOEXCEPT;

  const char*(VS_CC* getNodeName)(VSNode* node)VS_NOEXCEPT;
  int(VS_CC* getNodeFilterMode)(VSNode* node) VS_NOEXCEPT;
  /* Dependencies are indexed from 0 to getNumNodeDependencies - 1. */
  int(VS_CC* getNumNodeDependencies)(VSNode* node) VS_NOEXCEPT;
  const VSFilterDependency*(VS_CC* getNodeDependency)(VSNode* node, int index)VS_NOEXCEPT;

  int(VS_CC* getCoreNodeTiming)(VSCore* core) VS_NOEXCEPT;
  /* Timing is collected only while enabled; a nonzero reset zeroes the counter after it is read. */
  void(VS_CC* setCoreNodeTiming)(VSCore* core, int enable) VS_NOEXCEPT;
  int64_t(VS_CC* getNodeProcessingTime)(VSNode* node, int reset) VS_NOEXCEPT;
  int64_t(VS_CC* getFreedNodeProcessingTime)(VSCore* core, int reset) VS_NOEXCEPT;

#if defined(VS_GRAPH_API)
  /* Present only with VS_GRAPH_API on top of 4.1, and useful only for a core created with
     ccfEnableGraphInspection. */
  const char*(VS_CC* getNodeCreationFunctionName)(VSNode* node, int level)VS_NOEXCEPT;
  const VSMap*(VS_CC* getNodeCreationFunctionArguments)(VSNode* node, int level)VS_NOEXCEPT;
#endif
#endif
};

/* The core library's export, for host programs; plug-ins never call it. */
VS_EXTERN_C const VSAPI* VS_CC getVapourSynthAPI(int version) VS_NOEXCEPT;

#endif
