/* The API-4 records and values as a core has them on x86-64, one entry per
 * size, offset or constant: (name, expression, expected). Expanded by a C++
 * and a C translation unit alike, so that both compilers' views are checked
 * against the same numbers. */
#ifndef LEVELWISE_TESTS_SDK_VS_LAYOUT_ENTRIES_H
#define LEVELWISE_TESTS_SDK_VS_LAYOUT_ENTRIES_H

#include <stddef.h>

/* Each X(name, expression, expected) pairs a printable label with a sizeof or offsetof and the
   number the core uses on x86-64. The C++ test evaluates the expression and compares it with
   expected. The C file keeps only name and expression, and the C++ test checks that value against
   the same expected, so a C compiler that lays a record out differently is caught too. The numbers
   fix padding: VSVideoFormat ends at 28, yet VSVideoInfo::fpsNum sits at 32, leaving four unused
   bytes the header must reproduce. These entries are unconditional, so their order is the same in
   every build. */
#define LEVELWISE_VS_RECORD_ENTRIES(X)                                                     \
  X("sizeof VSVideoFormat", sizeof(VSVideoFormat), 28)                                     \
  X("VSVideoFormat::colorFamily", offsetof(VSVideoFormat, colorFamily), 0)                 \
  X("VSVideoFormat::sampleType", offsetof(VSVideoFormat, sampleType), 4)                   \
  X("VSVideoFormat::bitsPerSample", offsetof(VSVideoFormat, bitsPerSample), 8)             \
  X("VSVideoFormat::bytesPerSample", offsetof(VSVideoFormat, bytesPerSample), 12)          \
  X("VSVideoFormat::subSamplingW", offsetof(VSVideoFormat, subSamplingW), 16)              \
  X("VSVideoFormat::subSamplingH", offsetof(VSVideoFormat, subSamplingH), 20)              \
  X("VSVideoFormat::numPlanes", offsetof(VSVideoFormat, numPlanes), 24)                    \
  X("sizeof VSVideoInfo", sizeof(VSVideoInfo), 64)                                         \
  X("VSVideoInfo::format", offsetof(VSVideoInfo, format), 0)                               \
  X("VSVideoInfo::fpsNum", offsetof(VSVideoInfo, fpsNum), 32)                              \
  X("VSVideoInfo::fpsDen", offsetof(VSVideoInfo, fpsDen), 40)                              \
  X("VSVideoInfo::width", offsetof(VSVideoInfo, width), 48)                                \
  X("VSVideoInfo::height", offsetof(VSVideoInfo, height), 52)                              \
  X("VSVideoInfo::numFrames", offsetof(VSVideoInfo, numFrames), 56)                        \
  X("sizeof VSAudioFormat", sizeof(VSAudioFormat), 24)                                     \
  X("VSAudioFormat::sampleType", offsetof(VSAudioFormat, sampleType), 0)                   \
  X("VSAudioFormat::bitsPerSample", offsetof(VSAudioFormat, bitsPerSample), 4)             \
  X("VSAudioFormat::bytesPerSample", offsetof(VSAudioFormat, bytesPerSample), 8)           \
  X("VSAudioFormat::numChannels", offsetof(VSAudioFormat, numChannels), 12)                \
  X("VSAudioFormat::channelLayout", offsetof(VSAudioFormat, channelLayout), 16)            \
  X("sizeof VSAudioInfo", sizeof(VSAudioInfo), 48)                                         \
  X("VSAudioInfo::format", offsetof(VSAudioInfo, format), 0)                               \
  X("VSAudioInfo::sampleRate", offsetof(VSAudioInfo, sampleRate), 24)                      \
  X("VSAudioInfo::numSamples", offsetof(VSAudioInfo, numSamples), 32)                      \
  X("VSAudioInfo::numFrames", offsetof(VSAudioInfo, numFrames), 40)                        \
  X("sizeof VSCoreInfo", sizeof(VSCoreInfo), 40)                                           \
  X("VSCoreInfo::versionString", offsetof(VSCoreInfo, versionString), 0)                   \
  X("VSCoreInfo::core", offsetof(VSCoreInfo, core), 8)                                     \
  X("VSCoreInfo::api", offsetof(VSCoreInfo, api), 12)                                      \
  X("VSCoreInfo::numThreads", offsetof(VSCoreInfo, numThreads), 16)                        \
  X("VSCoreInfo::maxFramebufferSize", offsetof(VSCoreInfo, maxFramebufferSize), 24)        \
  X("VSCoreInfo::usedFramebufferSize", offsetof(VSCoreInfo, usedFramebufferSize), 32)      \
  X("sizeof VSFilterDependency", sizeof(VSFilterDependency), 16)                           \
  X("VSFilterDependency::source", offsetof(VSFilterDependency, source), 0)                 \
  X("VSFilterDependency::requestPattern", offsetof(VSFilterDependency, requestPattern), 8) \
  X("sizeof VSPLUGINAPI", sizeof(VSPLUGINAPI), 24)                                         \
  X("VSPLUGINAPI::getAPIVersion", offsetof(VSPLUGINAPI, getAPIVersion), 0)                 \
  X("VSPLUGINAPI::configPlugin", offsetof(VSPLUGINAPI, configPlugin), 8)                   \
  X("VSPLUGINAPI::registerFunction", offsetof(VSPLUGINAPI, registerFunction), 16)

/* Values also pass through size_t on both sides, so a negative enumerator would become a huge
   number. Those are written as comparisons such as arError == -1, whose expected result is 1.
   Preset formats are cast to unsigned first, and their hex follows the packing the preset test
   rebuilds. For example, pfYUV420P8 = 0x30080101 is family 3 (cfYUV) << 28, sample type 0 << 24, 8
   bits << 16, then subsampling 1 << 8 and 1. VS_MAKE_VERSION(4, 1) is expected as 0x40001, which
   is 4 * 65536 + 1. Every name here is expanded in all three builds, so the list can hold only
   constants the 4.0 header also declares. */
#define LEVELWISE_VS_VALUE_ENTRIES(X)                            \
  X("VS_MAKE_VERSION(4, 1)", VS_MAKE_VERSION(4, 1), 0x40001)     \
  X("VAPOURSYNTH_API_MAJOR", VAPOURSYNTH_API_MAJOR, 4)           \
  X("VS_AUDIO_FRAME_SAMPLES", VS_AUDIO_FRAME_SAMPLES, 3072)      \
  X("sizeof VSColorFamily", sizeof(VSColorFamily), sizeof(int))  \
  X("cfUndefined", cfUndefined, 0)                               \
  X("cfGray", cfGray, 1)                                         \
  X("cfRGB", cfRGB, 2)                                           \
  X("cfYUV", cfYUV, 3)                                           \
  X("stInteger", stInteger, 0)                                   \
  X("stFloat", stFloat, 1)                                       \
  X("fmParallel", fmParallel, 0)                                 \
  X("fmParallelRequests", fmParallelRequests, 1)                 \
  X("fmUnordered", fmUnordered, 2)                               \
  X("fmFrameState", fmFrameState, 3)                             \
  X("mtVideo", mtVideo, 1)                                       \
  X("mtAudio", mtAudio, 2)                                       \
  X("ptUnset", ptUnset, 0)                                       \
  X("ptInt", ptInt, 1)                                           \
  X("ptFloat", ptFloat, 2)                                       \
  X("ptData", ptData, 3)                                         \
  X("ptFunction", ptFunction, 4)                                 \
  X("ptVideoNode", ptVideoNode, 5)                               \
  X("ptAudioNode", ptAudioNode, 6)                               \
  X("ptVideoFrame", ptVideoFrame, 7)                             \
  X("ptAudioFrame", ptAudioFrame, 8)                             \
  X("peSuccess", peSuccess, 0)                                   \
  X("peUnset", peUnset, 1)                                       \
  X("peType", peType, 2)                                         \
  X("peError", peError, 3)                                       \
  X("peIndex", peIndex, 4)                                       \
  X("maReplace", maReplace, 0)                                   \
  X("maAppend", maAppend, 1)                                     \
  X("arInitial", arInitial, 0)                                   \
  X("arAllFramesReady", arAllFramesReady, 1)                     \
  X("arError is -1", arError == -1, 1)                           \
  X("mtDebug", mtDebug, 0)                                       \
  X("mtInformation", mtInformation, 1)                           \
  X("mtWarning", mtWarning, 2)                                   \
  X("mtCritical", mtCritical, 3)                                 \
  X("mtFatal", mtFatal, 4)                                       \
  X("ccfEnableGraphInspection", ccfEnableGraphInspection, 1)     \
  X("ccfDisableAutoLoading", ccfDisableAutoLoading, 2)           \
  X("ccfDisableLibraryUnloading", ccfDisableLibraryUnloading, 4) \
  X("pcModifiable", pcModifiable, 1)                             \
  X("dtUnknown is -1", dtUnknown == -1, 1)                       \
  X("dtBinary", dtBinary, 0)                                     \
  X("dtUtf8", dtUtf8, 1)                                         \
  X("rpGeneral", rpGeneral, 0)                                   \
  X("rpNoFrameReuse", rpNoFrameReuse, 1)                         \
  X("rpStrictSpatial", rpStrictSpatial, 2)                       \
  X("cmAuto is -1", cmAuto == -1, 1)                             \
  X("cmForceDisable", cmForceDisable, 0)                         \
  X("cmForceEnable", cmForceEnable, 1)                           \
  X("acFrontLeft", acFrontLeft, 0)                               \
  X("acTopBackRight", acTopBackRight, 17)                        \
  X("acStereoLeft", acStereoLeft, 29)                            \
  X("acLowFrequency2", acLowFrequency2, 35)                      \
  X("pfNone", pfNone, 0)                                         \
  X("pfGray8", (unsigned)pfGray8, 0x10080000u)                   \
  X("pfGray16", (unsigned)pfGray16, 0x10100000u)                 \
  X("pfGrayS", (unsigned)pfGrayS, 0x11200000u)                   \
  X("pfYUV420P8", (unsigned)pfYUV420P8, 0x30080101u)             \
  X("pfYUV422P8", (unsigned)pfYUV422P8, 0x30080100u)             \
  X("pfYUV444P8", (unsigned)pfYUV444P8, 0x30080000u)             \
  X("pfYUV410P8", (unsigned)pfYUV410P8, 0x30080202u)             \
  X("pfYUV411P8", (unsigned)pfYUV411P8, 0x30080200u)             \
  X("pfYUV440P8", (unsigned)pfYUV440P8, 0x30080001u)             \
  X("pfYUV420P10", (unsigned)pfYUV420P10, 0x300A0101u)           \
  X("pfYUV420P16", (unsigned)pfYUV420P16, 0x30100101u)           \
  X("pfRGB24", (unsigned)pfRGB24, 0x20080000u)                   \
  X("pfRGB30", (unsigned)pfRGB30, 0x200A0000u)                   \
  X("pfRGB48", (unsigned)pfRGB48, 0x20100000u)                   \
  X("pfRGBS", (unsigned)pfRGBS, 0x21200000u)

/* This is one C-visible record per element of levelwise_vs_c_layout, carrying the label and the C
   compiler's number. It has no expected field because vs_layout_test.cpp pairs element i with its
   own kEntries[i] and takes the expected number from there. Both arrays must therefore be expanded
   from the same macro lists in the same order. */
struct LevelwiseVsLayoutEntry {
  /* This is the label, a string literal from the macro list ("VSAPI::" #member for table slots).
     The C test compares it with the C++ label at the same index to detect lists that have drifted
     apart. */
  const char* name;
  /* This holds the expression cast to size_t. For comparison entries such as dtUnknown == -1 it is
     0 or 1, and for table slots it is the member's offsetof. */
  size_t value;
};

#ifdef __cplusplus
extern "C" {
#endif
/* The entries' values as the C compiler sees them (vs_header_check.c): the
 * records, the table's members at their offsets, then the values. */
extern const struct LevelwiseVsLayoutEntry levelwise_vs_c_layout[];
/* The element count is computed in C as sizeof the array over sizeof one element, because the C++
   side cannot take the length through the extern declaration without a bound. The test asserts it
   equals kEntries.size() before indexing. A build where the two files disagree on
   VAPOURSYNTH_API_MINOR or VS_GRAPH_API therefore fails there instead of reading past either list.
   The extern "C" wrapper gives both names C linkage, so the C++ test links to the C definitions. */
extern const size_t levelwise_vs_c_layout_count;
#ifdef __cplusplus
}
#endif

#endif
