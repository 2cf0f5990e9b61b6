/* The API-4 header compiled as C, as a plug-in written in C sees it: its
 * numbers are handed to vs_layout_test.cpp, which checks them. */
#include "VapourSynth4.h"
#include "vs_api_members.h"
#include "vs_layout_entries.h"

#define LEVELWISE_VS_C_ENTRY(name, actual, expected) {name, (size_t)(actual)},
#define LEVELWISE_VS_C_MEMBER(slot, member, type) {"VSAPI::" #member, offsetof(VSAPI, member)},

const struct LevelwiseVsLayoutEntry levelwise_vs_c_layout[] = {
    LEVELWISE_VS_RECORD_ENTRIES(LEVELWISE_VS_C_ENTRY)
        LEVELWISE_VS_API40_MEMBERS(LEVELWISE_VS_C_MEMBER)
#if VAPOURSYNTH_API_MINOR >= 1
            LEVELWISE_VS_API41_MEMBERS(LEVELWISE_VS_C_MEMBER)
#if defined(VS_GRAPH_API)
                LEVELWISE_VS_GRAPH_MEMBERS(LEVELWISE_VS_C_MEMBER)
#endif
#endif
                    {"sizeof VSAPI", sizeof(VSAPI)},
    {"VAPOURSYNTH_API_VERSION", VAPOURSYNTH_API_VERSION},
    LEVELWISE_VS_VALUE_ENTRIES(LEVELWISE_VS_C_ENTRY)};
const size_t levelwise_vs_c_layout_count =
    sizeof levelwise_vs_c_layout / sizeof levelwise_vs_c_layout[0];
