// Script arguments through the loaded library, as a script passes them.
#include <gtest/gtest.h>

#include "support/loaded_plugin.h"
#include "support/test_clips.h"

namespace {

// Through the library: leaving every argument out gives the same frames as
// spelling the defaults out, angles included as script floats.
TEST(LevelwiseArguments, DefaultsMatchTheirExplicitValues) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 24, 6);
  std::vector<embedded_host::FramePlanes> frames;
  for (uint32_t seed = 1; seed <= 3; ++seed)
    frames.push_back(RandomFrame(vi, seed));
  SourceClip source = MakeSource(vi, frames);
  PClip implicit = Levelwise(source.clip);
  PClip spelled = Levelwise(source.clip, {{"p", AVSValue("max")},
                                          {"min", AVSValue(0)},
                                          {"max", AVSValue(255)},
                                          {"dynamicity", AVSValue(5)},
                                          {"scene", AVSValue(20)},
                                          {"start", AVSValue(0)},
                                          {"end", AVSValue(153)},
                                          {"start_angle", AVSValue(0.14)},
                                          {"end_angle", AVSValue(0.02)}});
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(ReadPlanes(implicit->GetFrame(n, &Plugin().env), vi),
              ReadPlanes(spelled->GetFrame(n, &Plugin().env), vi));
  }
}

}  // namespace
