// The members of the API-4 function table with their types as a plug-in
// calls them: (slot, member, pointer type), slot i at byte offset 8 * i.
// Slots 0-105 are API 4.0; 106-115 come with API 4.1, and 116-117 with the
// graph-inspection build of 4.1.
#ifndef LEVELWISE_TESTS_SDK_VS_API_MEMBERS_H
#define LEVELWISE_TESTS_SDK_VS_API_MEMBERS_H

#define LEVELWISE_VS_API40_MEMBERS(X)                                                              \
  X(0, createVideoFilter,                                                                          \
    void(VS_CC*)(VSMap*, const char*, const VSVideoInfo*, VSFilterGetFrame, VSFilterFree, int,     \
                 const VSFilterDependency*, int, void*, VSCore*) VS_NOEXCEPT)                      \
  X(1, createVideoFilter2,                                                                         \
    VSNode*(VS_CC*)(const char*, const VSVideoInfo*, VSFilterGetFrame, VSFilterFree, int,          \
                    const VSFilterDependency*, int, void*, VSCore*)VS_NOEXCEPT)                    \
  X(2, createAudioFilter,                                                                          \
    void(VS_CC*)(VSMap*, const char*, const VSAudioInfo*, VSFilterGetFrame, VSFilterFree, int,     \
                 const VSFilterDependency*, int, void*, VSCore*) VS_NOEXCEPT)                      \
  X(3, createAudioFilter2,                                                                         \
    VSNode*(VS_CC*)(const char*, const VSAudioInfo*, VSFilterGetFrame, VSFilterFree, int,          \
                    const VSFilterDependency*, int, void*, VSCore*)VS_NOEXCEPT)                    \
  X(4, setLinearFilter, int(VS_CC*)(VSNode*) VS_NOEXCEPT)                                          \
  X(5, setCacheMode, void(VS_CC*)(VSNode*, int) VS_NOEXCEPT)                                       \
  X(6, setCacheOptions, void(VS_CC*)(VSNode*, int, int, int) VS_NOEXCEPT)                          \
  X(7, freeNode, void(VS_CC*)(VSNode*) VS_NOEXCEPT)                                                \
  X(8, addNodeRef, VSNode*(VS_CC*)(VSNode*)VS_NOEXCEPT)                                            \
  X(9, getNodeType, int(VS_CC*)(VSNode*) VS_NOEXCEPT)                                              \
  X(10, getVideoInfo, const VSVideoInfo*(VS_CC*)(VSNode*)VS_NOEXCEPT)                              \
  X(11, getAudioInfo, const VSAudioInfo*(VS_CC*)(VSNode*)VS_NOEXCEPT)                              \
  X(12, newVideoFrame,                                                                             \
    VSFrame*(VS_CC*)(const VSVideoFormat*, int, int, const VSFrame*, VSCore*)VS_NOEXCEPT)          \
  X(13, newVideoFrame2,                                                                            \
    VSFrame*(VS_CC*)(const VSVideoFormat*, int, int, const VSFrame**, const int*, const VSFrame*,  \
                     VSCore*)VS_NOEXCEPT)                                                          \
  X(14, newAudioFrame,                                                                             \
    VSFrame*(VS_CC*)(const VSAudioFormat*, int, const VSFrame*, VSCore*)VS_NOEXCEPT)               \
  X(15, newAudioFrame2,                                                                            \
    VSFrame*(VS_CC*)(const VSAudioFormat*, int, const VSFrame**, const int*, const VSFrame*,       \
                     VSCore*)VS_NOEXCEPT)                                                          \
  X(16, freeFrame, void(VS_CC*)(const VSFrame*) VS_NOEXCEPT)                                       \
  X(17, addFrameRef, const VSFrame*(VS_CC*)(const VSFrame*)VS_NOEXCEPT)                            \
  X(18, copyFrame, VSFrame*(VS_CC*)(const VSFrame*, VSCore*)VS_NOEXCEPT)                           \
  X(19, getFramePropertiesRO, const VSMap*(VS_CC*)(const VSFrame*)VS_NOEXCEPT)                     \
  X(20, getFramePropertiesRW, VSMap*(VS_CC*)(VSFrame*)VS_NOEXCEPT)                                 \
  X(21, getStride, ptrdiff_t(VS_CC*)(const VSFrame*, int) VS_NOEXCEPT)                             \
  X(22, getReadPtr, const uint8_t*(VS_CC*)(const VSFrame*, int)VS_NOEXCEPT)                        \
  X(23, getWritePtr, uint8_t*(VS_CC*)(VSFrame*, int)VS_NOEXCEPT)                                   \
  X(24, getVideoFrameFormat, const VSVideoFormat*(VS_CC*)(const VSFrame*)VS_NOEXCEPT)              \
  X(25, getAudioFrameFormat, const VSAudioFormat*(VS_CC*)(const VSFrame*)VS_NOEXCEPT)              \
  X(26, getFrameType, int(VS_CC*)(const VSFrame*) VS_NOEXCEPT)                                     \
  X(27, getFrameWidth, int(VS_CC*)(const VSFrame*, int) VS_NOEXCEPT)                               \
  X(28, getFrameHeight, int(VS_CC*)(const VSFrame*, int) VS_NOEXCEPT)                              \
  X(29, getFrameLength, int(VS_CC*)(const VSFrame*) VS_NOEXCEPT)                                   \
  X(30, getVideoFormatName, int(VS_CC*)(const VSVideoFormat*, char*) VS_NOEXCEPT)                  \
  X(31, getAudioFormatName, int(VS_CC*)(const VSAudioFormat*, char*) VS_NOEXCEPT)                  \
  X(32, queryVideoFormat,                                                                          \
    int(VS_CC*)(VSVideoFormat*, int, int, int, int, int, VSCore*) VS_NOEXCEPT)                     \
  X(33, queryAudioFormat, int(VS_CC*)(VSAudioFormat*, int, int, uint64_t, VSCore*) VS_NOEXCEPT)    \
  X(34, queryVideoFormatID, uint32_t(VS_CC*)(int, int, int, int, int, VSCore*) VS_NOEXCEPT)        \
  X(35, getVideoFormatByID, int(VS_CC*)(VSVideoFormat*, uint32_t, VSCore*) VS_NOEXCEPT)            \
  X(36, getFrame, const VSFrame*(VS_CC*)(int, VSNode*, char*, int)VS_NOEXCEPT)                     \
  X(37, getFrameAsync, void(VS_CC*)(int, VSNode*, VSFrameDoneCallback, void*) VS_NOEXCEPT)         \
  X(38, getFrameFilter, const VSFrame*(VS_CC*)(int, VSNode*, VSFrameContext*)VS_NOEXCEPT)          \
  X(39, requestFrameFilter, void(VS_CC*)(int, VSNode*, VSFrameContext*) VS_NOEXCEPT)               \
  X(40, releaseFrameEarly, void(VS_CC*)(VSNode*, int, VSFrameContext*) VS_NOEXCEPT)                \
  X(41, cacheFrame, void(VS_CC*)(const VSFrame*, int, VSFrameContext*) VS_NOEXCEPT)                \
  X(42, setFilterError, void(VS_CC*)(const char*, VSFrameContext*) VS_NOEXCEPT)                    \
  X(43, createFunction,                                                                            \
    VSFunction*(VS_CC*)(VSPublicFunction, void*, VSFreeFunctionData, VSCore*)VS_NOEXCEPT)          \
  X(44, freeFunction, void(VS_CC*)(VSFunction*) VS_NOEXCEPT)                                       \
  X(45, addFunctionRef, VSFunction*(VS_CC*)(VSFunction*)VS_NOEXCEPT)                               \
  X(46, callFunction, void(VS_CC*)(VSFunction*, const VSMap*, VSMap*) VS_NOEXCEPT)                 \
  X(47, createMap, VSMap*(VS_CC*)() VS_NOEXCEPT)                                                   \
  X(48, freeMap, void(VS_CC*)(VSMap*) VS_NOEXCEPT)                                                 \
  X(49, clearMap, void(VS_CC*)(VSMap*) VS_NOEXCEPT)                                                \
  X(50, copyMap, void(VS_CC*)(const VSMap*, VSMap*) VS_NOEXCEPT)                                   \
  X(51, mapSetError, void(VS_CC*)(VSMap*, const char*) VS_NOEXCEPT)                                \
  X(52, mapGetError, const char*(VS_CC*)(const VSMap*)VS_NOEXCEPT)                                 \
  X(53, mapNumKeys, int(VS_CC*)(const VSMap*) VS_NOEXCEPT)                                         \
  X(54, mapGetKey, const char*(VS_CC*)(const VSMap*, int)VS_NOEXCEPT)                              \
  X(55, mapDeleteKey, int(VS_CC*)(VSMap*, const char*) VS_NOEXCEPT)                                \
  X(56, mapNumElements, int(VS_CC*)(const VSMap*, const char*) VS_NOEXCEPT)                        \
  X(57, mapGetType, int(VS_CC*)(const VSMap*, const char*) VS_NOEXCEPT)                            \
  X(58, mapSetEmpty, int(VS_CC*)(VSMap*, const char*, int) VS_NOEXCEPT)                            \
  X(59, mapGetInt, int64_t(VS_CC*)(const VSMap*, const char*, int, int*) VS_NOEXCEPT)              \
  X(60, mapGetIntSaturated, int(VS_CC*)(const VSMap*, const char*, int, int*) VS_NOEXCEPT)         \
  X(61, mapGetIntArray, const int64_t*(VS_CC*)(const VSMap*, const char*, int*)VS_NOEXCEPT)        \
  X(62, mapSetInt, int(VS_CC*)(VSMap*, const char*, int64_t, int) VS_NOEXCEPT)                     \
  X(63, mapSetIntArray, int(VS_CC*)(VSMap*, const char*, const int64_t*, int) VS_NOEXCEPT)         \
  X(64, mapGetFloat, double(VS_CC*)(const VSMap*, const char*, int, int*) VS_NOEXCEPT)             \
  X(65, mapGetFloatSaturated, float(VS_CC*)(const VSMap*, const char*, int, int*) VS_NOEXCEPT)     \
  X(66, mapGetFloatArray, const double*(VS_CC*)(const VSMap*, const char*, int*)VS_NOEXCEPT)       \
  X(67, mapSetFloat, int(VS_CC*)(VSMap*, const char*, double, int) VS_NOEXCEPT)                    \
  X(68, mapSetFloatArray, int(VS_CC*)(VSMap*, const char*, const double*, int) VS_NOEXCEPT)        \
  X(69, mapGetData, const char*(VS_CC*)(const VSMap*, const char*, int, int*)VS_NOEXCEPT)          \
  X(70, mapGetDataSize, int(VS_CC*)(const VSMap*, const char*, int, int*) VS_NOEXCEPT)             \
  X(71, mapGetDataTypeHint, int(VS_CC*)(const VSMap*, const char*, int, int*) VS_NOEXCEPT)         \
  X(72, mapSetData, int(VS_CC*)(VSMap*, const char*, const char*, int, int, int) VS_NOEXCEPT)      \
  X(73, mapGetNode, VSNode*(VS_CC*)(const VSMap*, const char*, int, int*)VS_NOEXCEPT)              \
  X(74, mapSetNode, int(VS_CC*)(VSMap*, const char*, VSNode*, int) VS_NOEXCEPT)                    \
  X(75, mapConsumeNode, int(VS_CC*)(VSMap*, const char*, VSNode*, int) VS_NOEXCEPT)                \
  X(76, mapGetFrame, const VSFrame*(VS_CC*)(const VSMap*, const char*, int, int*)VS_NOEXCEPT)      \
  X(77, mapSetFrame, int(VS_CC*)(VSMap*, const char*, const VSFrame*, int) VS_NOEXCEPT)            \
  X(78, mapConsumeFrame, int(VS_CC*)(VSMap*, const char*, const VSFrame*, int) VS_NOEXCEPT)        \
  X(79, mapGetFunction, VSFunction*(VS_CC*)(const VSMap*, const char*, int, int*)VS_NOEXCEPT)      \
  X(80, mapSetFunction, int(VS_CC*)(VSMap*, const char*, VSFunction*, int) VS_NOEXCEPT)            \
  X(81, mapConsumeFunction, int(VS_CC*)(VSMap*, const char*, VSFunction*, int) VS_NOEXCEPT)        \
  X(82, registerFunction,                                                                          \
    int(VS_CC*)(const char*, const char*, const char*, VSPublicFunction, void*, VSPlugin*)         \
        VS_NOEXCEPT)                                                                               \
  X(83, getPluginByID, VSPlugin*(VS_CC*)(const char*, VSCore*)VS_NOEXCEPT)                         \
  X(84, getPluginByNamespace, VSPlugin*(VS_CC*)(const char*, VSCore*)VS_NOEXCEPT)                  \
  X(85, getNextPlugin, VSPlugin*(VS_CC*)(VSPlugin*, VSCore*)VS_NOEXCEPT)                           \
  X(86, getPluginName, const char*(VS_CC*)(VSPlugin*)VS_NOEXCEPT)                                  \
  X(87, getPluginID, const char*(VS_CC*)(VSPlugin*)VS_NOEXCEPT)                                    \
  X(88, getPluginNamespace, const char*(VS_CC*)(VSPlugin*)VS_NOEXCEPT)                             \
  X(89, getNextPluginFunction, VSPluginFunction*(VS_CC*)(VSPluginFunction*, VSPlugin*)VS_NOEXCEPT) \
  X(90, getPluginFunctionByName, VSPluginFunction*(VS_CC*)(const char*, VSPlugin*)VS_NOEXCEPT)     \
  X(91, getPluginFunctionName, const char*(VS_CC*)(VSPluginFunction*)VS_NOEXCEPT)                  \
  X(92, getPluginFunctionArguments, const char*(VS_CC*)(VSPluginFunction*)VS_NOEXCEPT)             \
  X(93, getPluginFunctionReturnType, const char*(VS_CC*)(VSPluginFunction*)VS_NOEXCEPT)            \
  X(94, getPluginPath, const char*(VS_CC*)(const VSPlugin*)VS_NOEXCEPT)                            \
  X(95, getPluginVersion, int(VS_CC*)(const VSPlugin*) VS_NOEXCEPT)                                \
  X(96, invoke, VSMap*(VS_CC*)(VSPlugin*, const char*, const VSMap*)VS_NOEXCEPT)                   \
  X(97, createCore, VSCore*(VS_CC*)(int)VS_NOEXCEPT)                                               \
  X(98, freeCore, void(VS_CC*)(VSCore*) VS_NOEXCEPT)                                               \
  X(99, setMaxCacheSize, int64_t(VS_CC*)(int64_t, VSCore*) VS_NOEXCEPT)                            \
  X(100, setThreadCount, int(VS_CC*)(int, VSCore*) VS_NOEXCEPT)                                    \
  X(101, getCoreInfo, void(VS_CC*)(VSCore*, VSCoreInfo*) VS_NOEXCEPT)                              \
  X(102, getAPIVersion, int(VS_CC*)() VS_NOEXCEPT)                                                 \
  X(103, logMessage, void(VS_CC*)(int, const char*, VSCore*) VS_NOEXCEPT)                          \
  X(104, addLogHandler,                                                                            \
    VSLogHandle*(VS_CC*)(VSLogHandler, VSLogHandlerFree, void*, VSCore*)VS_NOEXCEPT)               \
  X(105, removeLogHandler, int(VS_CC*)(VSLogHandle*, VSCore*) VS_NOEXCEPT)

// This list is expanded only where VAPOURSYNTH_API_MINOR is at least 1, right after the 4.0 list,
// in both translation units. Numbering continues at 106, so clearNodeCache lands at byte 848,
// where the 4.0 table ended, and getFreedNodeProcessingTime lands at 115 * 8 = 920. With these ten
// the table grows to 116 * 8 = 928 bytes, the kTableSize the test expects for 4.1. Inserting or
// removing a slot here shifts every later expected offset and the table size. It would also
// misalign the index-by-index comparison of the C and C++ entry lists.
#define LEVELWISE_VS_API41_MEMBERS(X)                                                   \
  X(106, clearNodeCache, void(VS_CC*)(VSNode*) VS_NOEXCEPT)                             \
  X(107, clearCoreCaches, void(VS_CC*)(VSCore*) VS_NOEXCEPT)                            \
  X(108, getNodeName, const char*(VS_CC*)(VSNode*)VS_NOEXCEPT)                          \
  X(109, getNodeFilterMode, int(VS_CC*)(VSNode*) VS_NOEXCEPT)                           \
  X(110, getNumNodeDependencies, int(VS_CC*)(VSNode*) VS_NOEXCEPT)                      \
  X(111, getNodeDependency, const VSFilterDependency*(VS_CC*)(VSNode*, int)VS_NOEXCEPT) \
  X(112, getCoreNodeTiming, int(VS_CC*)(VSCore*) VS_NOEXCEPT)                           \
  X(113, setCoreNodeTiming, void(VS_CC*)(VSCore*, int) VS_NOEXCEPT)                     \
  X(114, getNodeProcessingTime, int64_t(VS_CC*)(VSNode*, int) VS_NOEXCEPT)              \
  X(115, getFreedNodeProcessingTime, int64_t(VS_CC*)(VSCore*, int) VS_NOEXCEPT)

// This list is expanded only when VS_GRAPH_API is defined as well as minor 1, and it comes after
// the 4.1 list. The two slots take bytes 928 and 936, so the table is 118 * 8 = 944 bytes, the
// third kTableSize. Both translation units must see the same VS_GRAPH_API setting. Otherwise one
// list has two more entries than the other, and the C test's count assertion fails before any pair
// is compared.
#define LEVELWISE_VS_GRAPH_MEMBERS(X)                                               \
  X(116, getNodeCreationFunctionName, const char*(VS_CC*)(VSNode*, int)VS_NOEXCEPT) \
  X(117, getNodeCreationFunctionArguments, const VSMap*(VS_CC*)(VSNode*, int)VS_NOEXCEPT)

#endif
