// Making the filter: what the library registers, the errors a call can get
// (each naming the function and the problem, from the plug-in for the clip
// and from the core for the arguments' types), and a refused call leaving
// nothing behind.
#include <gtest/gtest.h>

#include "vapoursynth/support/story_clips.h"

namespace {

using namespace vs_test;

// Looks the plug-in up by namespace and checks its ID, its version against the build's major and
// minor numbers, the exact argument and return strings, and that Levelwise is its one function:
// asking for the function after it gives null.
TEST(Registration, NamespaceFunctionAndArgumentsAsDocumented) {
  VsSession session;
  const VSAPI* vsapi = session.api();
  VSPlugin* plugin = vsapi->getPluginByNamespace("levelwise", session.core());
  ASSERT_NE(plugin, nullptr);
  EXPECT_STREQ(vsapi->getPluginID(plugin), "com.levelwise.levelwise");
  EXPECT_EQ(vsapi->getPluginVersion(plugin),
            VS_MAKE_VERSION(LEVELWISE_VERSION_MAJOR, LEVELWISE_VERSION_MINOR));
  VSPluginFunction* function = vsapi->getPluginFunctionByName("Levelwise", plugin);
  ASSERT_NE(function, nullptr);
  EXPECT_STREQ(vsapi->getPluginFunctionArguments(function),
               "clip:vnode;p:data:opt;min:int:opt;max:int:opt;dynamicity:int:opt;"
               "scene:int:opt;start:int:opt;end:int:opt;start_angle:float:opt;"
               "end_angle:float:opt;");
  EXPECT_STREQ(vsapi->getPluginFunctionReturnType(function), "clip:vnode;");
  EXPECT_EQ(vsapi->getNextPluginFunction(function, plugin), nullptr);
}

// The shared tail of every format refusal, appended after the part naming the clip's own format.
constexpr char kAccepted[] =
    "accepted formats are YUV 4:2:0, 4:2:2 and 4:4:4, Gray and RGB, with integer samples of 8 to "
    "16 bits";

// One clip Levelwise must refuse, and the exact message expected; PrintTo makes gtest show the
// case by its name rather than its bytes.
struct RefusedClip {
  const char* name;
  uint32_t format_id;  // 0: the format varies
  int width;           // 0: the size varies
  std::string error;
  friend void PrintTo(const RefusedClip& c, std::ostream* os) { *os << c.name; }
};

class RefusedClips : public testing::TestWithParam<RefusedClip> {};

TEST_P(RefusedClips, NameTheFormatsAccepted) {
  const RefusedClip& c = GetParam();
  VsSession session;
  SourceClip clip;
  clip.format_id = c.format_id;
  clip.width = c.width;
  // Height follows width, so a width of 0 makes the whole frame size vary, and otherwise frames
  // are square.
  clip.height = c.width;
  clip.frame_count = 3;
  MemorySource source(session, clip);
  // The source itself must be made, so any refusal below comes from the Levelwise call and not
  // from building the clip.
  ASSERT_NE(source.node(), nullptr);
  // A refused call must give no clip and exactly the expected message, prefix included.
  const VsSession::Call call = session.Levelwise(source.node());
  EXPECT_FALSE(call.clip);
  EXPECT_EQ(call.error, c.error);
}

// Each case's name becomes its test name, so names must be unique and usable as identifiers; the
// float cases also expect a suggested conversion to the matching integer format.
INSTANTIATE_TEST_SUITE_P(
    Formats, RefusedClips,
    testing::Values(
        RefusedClip{"YUV410P8", pfYUV410P8, 16,
                    std::string("Levelwise: the clip is YUV410P8; ") + kAccepted},
        RefusedClip{"YUV411P8", pfYUV411P8, 16,
                    std::string("Levelwise: the clip is YUV411P8; ") + kAccepted},
        RefusedClip{"YUV440P8", pfYUV440P8, 16,
                    std::string("Levelwise: the clip is YUV440P8; ") + kAccepted},
        RefusedClip{"YUV444PS", pfYUV444PS, 16,
                    std::string("Levelwise: the clip is YUV444PS (float samples); convert them to "
                                "integers first, e.g. resize.Point(format=vs.YUV444P16); ") +
                        kAccepted},
        RefusedClip{"RGBS", pfRGBS, 16,
                    std::string("Levelwise: the clip is RGBS (float samples); convert them to "
                                "integers first, e.g. resize.Point(format=vs.RGB48); ") +
                        kAccepted},
        RefusedClip{"GrayS", pfGrayS, 16,
                    std::string("Levelwise: the clip is GrayS (float samples); convert them to "
                                "integers first, e.g. resize.Point(format=vs.Gray16); ") +
                        kAccepted},
        RefusedClip{
            "VariableFormat", pfNone, 16,
            std::string("Levelwise: the clip's format varies from frame to frame; ") + kAccepted},
        RefusedClip{"VariableSize", pfYUV420P8, 0,
                    "Levelwise: the clip's frame size varies from frame to frame; it must be "
                    "constant"}),
    [](const auto& info) { return std::string(info.param.name); });

// One call whose arguments are refused, with the message expected; these messages name the
// argument and the problem in the core's wording after the function's name.
struct RefusedCall {
  const char* name;
  std::vector<Argument> arguments;
  std::string error;
  friend void PrintTo(const RefusedCall& c, std::ostream* os) { *os << c.name; }
};

class RefusedCalls : public testing::TestWithParam<RefusedCall> {};

TEST_P(RefusedCalls, NameTheArgument) {
  const RefusedCall& c = GetParam();
  VsSession session;
  // Two frames of the first accepted format, so the clip itself is acceptable and only the
  // arguments can cause the refusal.
  MemorySource source(session, StoryClip(AcceptedFormats()[0], 2));
  const VsSession::Call call = session.Levelwise(source.node(), c.arguments);
  EXPECT_FALSE(call.clip);
  EXPECT_EQ(call.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCalls,
    testing::Values(
        RefusedCall{"TextForAnInteger",
                    {{"min", std::string("16")}},
                    "Levelwise: argument min is not of the correct type"},
        RefusedCall{
            "IntegerForText", {{"p", 2}}, "Levelwise: argument p is not of the correct type"},
        RefusedCall{"IntegerForAFloat",
                    {{"start_angle", 1}},
                    "Levelwise: argument start_angle is not of the correct type"},
        RefusedCall{"TwoValues",
                    {{"scene", 10}, {"scene", 20}},
                    "Levelwise: argument scene is not of array type but more than one value was "
                    "supplied"},
        RefusedCall{"UnknownName", {{"gamma", 1.2}}, "Levelwise: no argument(s) named gamma"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused call frees what it took: the source node's only reference left
// is the test's own, so freeing it runs the source's free callback, and the
// frames it made up front go with it.
TEST(RefusedCalls, LeaveNothingHeld) {
  // One case refused over the clip's format and one refused over an unknown argument name, so both
  // refusal paths are checked for leaks.
  const struct {
    const char* name;
    uint32_t format_id;
    std::vector<Argument> arguments;
  } cases[] = {{"refused by the plug-in", pfYUV411P8, {}},
               {"refused by the core", pfYUV420P8, {{"gamma", 1.0}}}};
  for (const auto& c : cases) {
    VsSession session;
    SourceClip clip;
    clip.format_id = c.format_id;
    clip.width = 8;
    clip.height = 4;
    clip.frame_count = 2;
    // Every frame's planes are filled with level 50; neither case here is Gray8, so both get three
    // planes, each sized by PlaneWidth and PlaneHeight for an 8 by 4 frame.
    clip.planes = [format_id = c.format_id](int) {
      Planes planes;
      for (int p = 0; p < (format_id == pfGray8 ? 1 : 3); ++p) {
        planes[p].assign(static_cast<size_t>(PlaneWidth(format_id, 8, p)) *
                             static_cast<size_t>(PlaneHeight(format_id, 4, p)),
                         uint8_t{50});
      }
      return planes;
    };
    // Both frames are made when the source is built, before any request, so they exist even though
    // Levelwise never asks for one.
    clip.made_up_front = true;
    {
      // The block ends the source before the counts are read, dropping the test's reference to its
      // node.
      MemorySource source(session, clip);
      EXPECT_FALSE(session.Levelwise(source.node(), c.arguments).clip) << c.name;
    }
    // Zero frames alive means the refused call kept no reference; the peak of 2 shows the frames
    // made up front were really counted, so the zero is not empty by default.
    EXPECT_EQ(vs_core::CountFrames(session.core(), c.format_id, 8, 4).now, 0) << c.name;
    EXPECT_EQ(vs_core::CountFrames(session.core(), c.format_id, 8, 4).peak, 2) << c.name;
  }
}

}  // namespace
