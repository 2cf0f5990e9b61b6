// The API-4 header against the core's facts: record layouts, every member
// of both function tables at its offset with its exact type, the callback
// types and the constants, as the C++ and the C compiler see them. A plug-in
// built against this header exchanges these bytes with a real core, and a
// wrong parameter type in the right slot would compile and then crash, so
// each number and type must be the core's own. Built three times: for API
// 4.0, for 4.1, and for 4.1 with the graph-inspection members.
#include "VapourSynth4.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "vs_api_members.h"
#include "vs_layout_entries.h"

namespace {

#define LEVELWISE_CHECK_MEMBER_TYPE(slot, member, type)        \
  static_assert(std::is_same_v<decltype(VSAPI::member), type>, \
                "VSAPI::" #member " has the core's type");
LEVELWISE_VS_API40_MEMBERS(LEVELWISE_CHECK_MEMBER_TYPE)
#if VAPOURSYNTH_API_MINOR >= 1
LEVELWISE_VS_API41_MEMBERS(LEVELWISE_CHECK_MEMBER_TYPE)
#if defined(VS_GRAPH_API)
LEVELWISE_VS_GRAPH_MEMBERS(LEVELWISE_CHECK_MEMBER_TYPE)
#endif
#endif

static_assert(std::is_same_v<decltype(VSPLUGINAPI::getAPIVersion), int (*)() noexcept>);
static_assert(std::is_same_v<decltype(VSPLUGINAPI::configPlugin),
                             int (*)(const char*, const char*, const char*, int, int, int,
                                     VSPlugin*) noexcept>);
static_assert(std::is_same_v<decltype(VSPLUGINAPI::registerFunction),
                             int (*)(const char*, const char*, const char*, VSPublicFunction, void*,
                                     VSPlugin*) noexcept>);

// The core calls these; none is noexcept.
static_assert(std::is_same_v<VSGetVapourSynthAPI, const VSAPI* (*)(int)>);
static_assert(
    std::is_same_v<VSPublicFunction, void (*)(const VSMap*, VSMap*, void*, VSCore*, const VSAPI*)>);
static_assert(std::is_same_v<VSInitPlugin, void (*)(VSPlugin*, const VSPLUGINAPI*)>);
static_assert(std::is_same_v<VSFreeFunctionData, void (*)(void*)>);
static_assert(
    std::is_same_v<VSFilterGetFrame, const VSFrame* (*)(int, int, void*, void**, VSFrameContext*,
                                                        VSCore*, const VSAPI*)>);
static_assert(std::is_same_v<VSFilterFree, void (*)(void*, VSCore*, const VSAPI*)>);
static_assert(std::is_same_v<VSFrameDoneCallback,
                             void (*)(void*, const VSFrame*, int, VSNode*, const char*)>);
static_assert(std::is_same_v<VSLogHandler, void (*)(int, const char*, void*)>);
static_assert(std::is_same_v<VSLogHandlerFree, void (*)(void*)>);

// The enumerations are int-sized and their enumerators convert to int, as
// the API's int parameters take them.
static_assert(std::is_same_v<decltype(+arError), int>);
static_assert(sizeof(VSPresetVideoFormat) == sizeof(int));

struct Entry {
  std::string name;
  size_t actual;
  size_t expected;
};

#define LEVELWISE_CPP_ENTRY(name, actual, expected) \
  {name, static_cast<size_t>(actual), static_cast<size_t>(expected)},
#define LEVELWISE_CPP_MEMBER(slot, member, type) \
  {"VSAPI::" #member, offsetof(VSAPI, member), 8 * (slot)},

#if VAPOURSYNTH_API_MINOR == 0
constexpr size_t kTableSize = 848;
#elif defined(VS_GRAPH_API)
constexpr size_t kTableSize = 944;
#else
constexpr size_t kTableSize = 928;
#endif

// In the order vs_header_check.c lists them.
const std::vector<Entry> kEntries = {
    LEVELWISE_VS_RECORD_ENTRIES(LEVELWISE_CPP_ENTRY)
        LEVELWISE_VS_API40_MEMBERS(LEVELWISE_CPP_MEMBER)
#if VAPOURSYNTH_API_MINOR >= 1
            LEVELWISE_VS_API41_MEMBERS(LEVELWISE_CPP_MEMBER)
#if defined(VS_GRAPH_API)
                LEVELWISE_VS_GRAPH_MEMBERS(LEVELWISE_CPP_MEMBER)
#endif
#endif
                    {"sizeof VSAPI", sizeof(VSAPI), kTableSize},
    {"VAPOURSYNTH_API_VERSION", VAPOURSYNTH_API_VERSION, 0x40000u + VAPOURSYNTH_API_MINOR},
    LEVELWISE_VS_VALUE_ENTRIES(LEVELWISE_CPP_ENTRY)};

class VsLayout : public testing::Test {
 protected:
  void SetUp() override {
    if (sizeof(void*) != 8) GTEST_SKIP() << "the numbers are those of x86-64";
  }
};

TEST_F(VsLayout, RecordsTablesAndValuesAreTheCoresInCpp) {
  for (const Entry& entry : kEntries) {
    EXPECT_EQ(entry.actual, entry.expected) << entry.name;
  }
}

TEST_F(VsLayout, RecordsTablesAndValuesAreTheCoresInC) {
  ASSERT_EQ(levelwise_vs_c_layout_count, kEntries.size());
  for (size_t i = 0; i < kEntries.size(); ++i) {
    EXPECT_EQ(levelwise_vs_c_layout[i].name, kEntries[i].name);
    EXPECT_EQ(levelwise_vs_c_layout[i].value, kEntries[i].expected) << kEntries[i].name;
  }
}

// The API-4.0 header leaves out what only 4.1 cores know, so a plug-in that
// names it does not build for the 4.0 it declares.
TEST(VsApiVersion, ApiMinorFollowsTheRequest) {
#if defined(VS_USE_API_41) || defined(VS_USE_LATEST_API)
  EXPECT_EQ(VAPOURSYNTH_API_VERSION, 0x40001);
  EXPECT_EQ(int{rpFrameReuseLastOnly}, 3);
  EXPECT_EQ(static_cast<unsigned>(pfYUV420PS), 0x31200101u);
  EXPECT_EQ(static_cast<unsigned>(pfYUV422PH), 0x31100100u);
#else
  EXPECT_EQ(VAPOURSYNTH_API_VERSION, 0x40000);
#endif
}

// Every preset id packs the format it names, so ids computed from a
// format's fields compare equal to the presets.
TEST(VsPresetFormats, IdsPackTheirFormat) {
  const auto id = [](unsigned family, unsigned sample, unsigned bits, unsigned w, unsigned h) {
    return (family << 28) | (sample << 24) | (bits << 16) | (w << 8) | h;
  };
  const struct {
    const char* name;
    unsigned preset;
    unsigned packed;
  } cases[] = {
      {"pfGray10", pfGray10, id(cfGray, stInteger, 10, 0, 0)},
      {"pfGrayH", pfGrayH, id(cfGray, stFloat, 16, 0, 0)},
      {"pfYUV422P12", pfYUV422P12, id(cfYUV, stInteger, 12, 1, 0)},
      {"pfYUV444P14", pfYUV444P14, id(cfYUV, stInteger, 14, 0, 0)},
      {"pfYUV444PS", pfYUV444PS, id(cfYUV, stFloat, 32, 0, 0)},
      {"pfRGB27", pfRGB27, id(cfRGB, stInteger, 9, 0, 0)},
      {"pfRGBH", pfRGBH, id(cfRGB, stFloat, 16, 0, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.preset, c.packed) << c.name;
  }
}

}  // namespace
