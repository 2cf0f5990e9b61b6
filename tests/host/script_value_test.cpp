/*
 * Checks AVSValue as the embedded host builds it. Floats are held in single precision unless an
 * interface-12 scope is active, in which case doubles are kept. An undefined value gives each
 * typed read its default, and ints also read as floats. Arrays copy their elements, and a scalar
 * indexes as a one-element array. Clip values each hold one counted reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "avisynth.h"
#include "embedded_host/interface_version.h"
#include "embedded_host/live_objects.h"
#include "support/test_clips.h"

namespace {

TEST(ScriptValue, FloatsAreHeldInSinglePrecision) {
  // 0.14 rounds to its single-precision neighbour, 0.5 is exact, 1e300 overflows to infinity and
  // NaN stays NaN.
  EXPECT_EQ(AVSValue(0.14).AsFloat(0.0f), static_cast<double>(0.14f));
  EXPECT_EQ(AVSValue(0.5).AsFloat(0.0f), 0.5);
  EXPECT_EQ(AVSValue(1e300).AsFloat(0.0f), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(AVSValue(std::nan("")).AsFloat(0.0f)));
}

TEST(ScriptValue, AnInterface12HostHoldsDoubles) {
  const embedded_host::InterfaceVersionScope host_version(12);
  const AVSValue value(0.14);
  const AVSValue copy = value;
  EXPECT_TRUE(copy.IsFloat());
  EXPECT_FALSE(copy.IsInt());
  EXPECT_EQ(copy.AsFloat(0.0f), 0.14);
  // A value built from a float still carries its single-precision rounding under interface 12.
  EXPECT_EQ(AVSValue(0.14f).AsFloat(0.0f), static_cast<double>(0.14f));
}

TEST(ScriptValue, TypedReadsFallBackToTheirDefaultsWhenUndefined) {
  const AVSValue undefined;
  EXPECT_FALSE(undefined.Defined());
  EXPECT_EQ(undefined.AsInt(7), 7);
  EXPECT_EQ(undefined.AsFloat(0.02f), static_cast<double>(0.02f));
  EXPECT_STREQ(undefined.AsString("max"), "max");
  EXPECT_TRUE(undefined.AsBool(true));
  EXPECT_FALSE(undefined.AsClip());
}

TEST(ScriptValue, AnIntReadsAsAFloat) {
  const AVSValue two(2);
  EXPECT_TRUE(two.IsInt());
  EXPECT_TRUE(two.IsFloat());
  EXPECT_EQ(two.AsFloat(0.0f), 2.0);
}

TEST(ScriptValue, ArraysCopyTheirElementsAndIndexAScalarAsItself) {
  const AVSValue scalar(3);
  EXPECT_EQ(scalar.ArraySize(), 1);
  EXPECT_EQ(scalar[0].AsInt(0), 3);

  AVSValue elements[2] = {AVSValue(1), AVSValue("two")};
  const AVSValue array(elements, 2);
  // Changing the source array afterwards leaves the built array's copy untouched.
  elements[0] = AVSValue(99);
  EXPECT_EQ(array.ArraySize(), 2);
  EXPECT_EQ(array[0].AsInt(0), 1);
  AVSValue copy = array;
  EXPECT_STREQ(copy[1].AsString(""), "two");
  // An index past the end reads as undefined instead of failing.
  EXPECT_FALSE(array[5].Defined());
}

TEST(ScriptValue, ClipValuesHoldOneReferenceEach) {
  const long before = embedded_host::LiveClips();
  {
    const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 2, 2);
    AVSValue value(MakeSource(vi, {RandomFrame(vi, 1)}).clip);
    AVSValue copy = value;
    AVSValue in_array(&copy, 1);
    EXPECT_EQ(embedded_host::LiveClips(), before + 1);
    value = AVSValue(1);
    copy = AVSValue();
    // in_array still holds its own reference, so replacing value and copy leaves the clip alive
    // until the block ends.
    EXPECT_EQ(embedded_host::LiveClips(), before + 1);
  }
  EXPECT_EQ(embedded_host::LiveClips(), before);
}

}  // namespace
