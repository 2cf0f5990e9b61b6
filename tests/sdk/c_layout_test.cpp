// The C interface's header against the host's facts: record layouts and
// constants as the C++ and the C compiler see them, the pointer types of the
// host functions, and what the inline value helpers read and make. A plug-in
// built against this header exchanges these bytes with a real host, so each
// number must be the host's own.
#define AVSC_NO_DECLSPEC
#include "avisynth_c.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "c_function_types.h"
#include "c_layout_entries.h"

namespace {

// Expands to one static_assert per host function. For example, avs_get_frame_func must be exactly
// AVS_VideoFrame*(AVSC_CC*)(AVS_Clip*, int). A mismatch stops the build rather than failing a
// test.
#define LEVELWISE_CHECK_POINTER_TYPE(name, type) \
  static_assert(std::is_same_v<name##_func, type>, #name "_func has the host's type");
LEVELWISE_C_FUNCTION_TYPES(LEVELWISE_CHECK_POINTER_TYPE)

static_assert(
    std::is_same_v<AVS_ApplyFunc, AVS_Value(AVSC_CC*)(AVS_ScriptEnvironment*, AVS_Value, void*)>);
// BYTE must be exactly uint8_t, so the read and write pointer types in the function list are byte
// pointers.
static_assert(std::is_same_v<BYTE, uint8_t>);

// Holds the C++ compiler's value next to the number the host expects.
struct Entry {
  const char* name;
  size_t actual;
  size_t expected;
};

// For colour formats, the entry's unsigned cast comes first, so 0xA0000008u becomes 2684354568
// here rather than a sign-extended size_t.
#define LEVELWISE_CPP_ENTRY(name, actual, expected) \
  {name, static_cast<size_t>(actual), static_cast<size_t>(expected)},
const Entry kEntries[] = {LEVELWISE_C_LAYOUT_ENTRIES(LEVELWISE_CPP_ENTRY)};

class CLayout : public testing::Test {
 protected:
  void SetUp() override {
    // The expected offsets assume 8-byte pointers, for example AVS_FilterInfo::env at 56. Skipping
    // in SetUp skips each test body in this fixture.
    if (sizeof(void*) != 8) GTEST_SKIP() << "the numbers are those of x86-64";
  }
};

TEST_F(CLayout, RecordsAndConstantsAreTheHostsInCpp) {
  for (const Entry& entry : kEntries) {
    EXPECT_EQ(entry.actual, entry.expected) << entry.name;
  }
}

TEST_F(CLayout, RecordsAndConstantsAreTheHostsInC) {
  // ASSERT rather than EXPECT, so a count mismatch ends the test before the index loop runs.
  ASSERT_EQ(levelwise_c_compiler_layout_count, std::size(kEntries));
  for (size_t i = 0; i < std::size(kEntries); ++i) {
    EXPECT_STREQ(levelwise_c_compiler_layout[i].name, kEntries[i].name);
    // The C value is compared with expected, not with the C++ value. Each compiler is held to the
    // host's number on its own, so a fault shared by both still fails.
    EXPECT_EQ(levelwise_c_compiler_layout[i].value, kEntries[i].expected) << kEntries[i].name;
  }
}

// Negative enumerators of type int compare equal to the field they describe.
TEST(CConstants, ColourFormatsCompareWithPixelType) {
  AVS_VideoInfo vi{};
  // The bit pattern of YV12 stored in the int field is a negative int. The comparison below holds
  // only because the enumerator is a negative int too.
  vi.pixel_type = static_cast<int>(0xA0000008u);
  EXPECT_TRUE(vi.pixel_type == AVS_CS_YV12);
  static_assert(std::is_same_v<decltype(+AVS_CS_YV12), int>);
}

TEST(CConstants, OnlyBgr32IsRgb32) {
  const struct {
    int pixel_type;
    bool rgb32;
  } cases[] = {{AVS_CS_BGR32, true}, {AVS_CS_YV12, false}, {AVS_CS_I420, false},
               {AVS_CS_YV16, false}, {AVS_CS_YV24, false}, {AVS_CS_Y8, false}};
  for (const auto& c : cases) {
    AVS_VideoInfo vi{};
    vi.width = 4;
    vi.pixel_type = c.pixel_type;
    // Width is non-zero in every case. Only BGR32 may report RGB32, and each case must report
    // video.
    EXPECT_EQ(avs_is_rgb32(&vi) != 0, c.rgb32) << std::hex << c.pixel_type;
    EXPECT_TRUE(avs_has_video(&vi));
  }
}

// Builds a value tagged 'd' by hand, starting from avs_void.
AVS_Value Double(double value) {
  AVS_Value v = avs_void;
  v.type = 'd';
  v.d.double_pt = value;
  return v;
}

TEST(CValues, TypeTestsFollowTheTag) {
  const AVS_Value clip = [] {
    AVS_Value v = avs_void;
    v.type = 'c';
    return v;
  }();
  const struct {
    const char* name;
    AVS_Value value;
    bool defined, is_clip, is_bool, is_int, is_float, is_string, is_array, is_error;
  } cases[] = {
      {"void", avs_void, false, false, false, false, false, false, false, false},
      {"clip", clip, true, true, false, false, false, false, false, false},
      {"bool", avs_new_value_bool(7), true, false, true, false, false, false, false, false},
      {"int", avs_new_value_int(3), true, false, false, true, true, false, false, false},
      {"float", avs_new_value_float(0.5f), true, false, false, false, true, false, false, false},
      {"double", Double(0.5), true, false, false, false, LEVELWISE_AVSC_INTERFACE_VERSION >= 12,
       false, false, false},
      {"string", avs_new_value_string("s"), true, false, false, false, false, true, false, false},
      {"error", avs_new_value_error("e"), true, false, false, false, false, false, false, true},
  };
  // Ints pass avs_is_float. A bool built from 7 is still a bool. A 'd' value counts as float only
  // from interface 12.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(avs_defined(c.value) != 0, c.defined);
    EXPECT_EQ(avs_is_clip(c.value) != 0, c.is_clip);
    EXPECT_EQ(avs_is_bool(c.value) != 0, c.is_bool);
    EXPECT_EQ(avs_is_int(c.value) != 0, c.is_int);
    EXPECT_EQ(avs_is_float(c.value) != 0, c.is_float);
    EXPECT_EQ(avs_is_string(c.value) != 0, c.is_string);
    EXPECT_EQ(avs_is_array(c.value) != 0, c.is_array);
    EXPECT_EQ(avs_is_error(c.value) != 0, c.is_error);
  }
}

TEST(CValues, ReadersConvertWhatTheHeaderKnows) {
  EXPECT_EQ(avs_as_int(avs_new_value_int(-7)), -7);
  // Any non-zero input reads back as 1, so 9 gives 1.
  EXPECT_EQ(avs_as_bool(avs_new_value_bool(9)), 1);
  EXPECT_EQ(avs_as_float(avs_new_value_int(3)), 3.0);
  // A 32-bit float arrives widened.
  EXPECT_EQ(avs_as_float(avs_new_value_float(0.14f)), 0.14000000059604645);
#if LEVELWISE_AVSC_INTERFACE_VERSION >= 12
  // From interface 12 a double reads back exactly, and an 'l' value holding 40000 reads as both
  // int and float.
  EXPECT_EQ(avs_as_float(Double(0.14)), 0.14);
  AVS_Value big = avs_void;
  big.type = 'l';
  big.d.longlong = 40000;
  EXPECT_EQ(avs_as_int(big), 40000);
  EXPECT_EQ(avs_as_float(big), 40000.0);
#endif
  const char text[] = "text";
  EXPECT_EQ(avs_as_string(avs_new_value_string(text)), text);
  EXPECT_EQ(avs_as_string(avs_new_value_error(text)), text);
  // A value that is neither a string nor an error yields nullptr.
  EXPECT_EQ(avs_as_string(avs_new_value_int(1)), nullptr);
}

TEST(CValues, ArraysAreIndexedAndScalarsStandForThemselves) {
  const AVS_Value elements[] = {avs_new_value_int(1), avs_new_value_string("two"), avs_void};
  AVS_Value array = avs_void;
  array.type = 'a';
  array.array_size = 3;
  // The array value points at the caller's elements and does not own them.
  array.d.array = elements;
  EXPECT_EQ(avs_array_size(array), 3);
  EXPECT_STREQ(avs_as_string(avs_array_elt(array, 1)), "two");
  EXPECT_FALSE(avs_defined(avs_array_elt(array, 2)));

  // A non-array value acts as an array of size 1 whose element 0 is the value itself.
  const AVS_Value scalar = avs_new_value_int(5);
  EXPECT_EQ(avs_array_size(scalar), 1);
  EXPECT_EQ(avs_as_int(avs_array_elt(scalar, 0)), 5);
}

}  // namespace
