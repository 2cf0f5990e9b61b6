// Failures on the way of a frame request, through the loaded library: an
// error of the source or of the host passes through with its own text, every
// frame taken is given back, and the filter's history stays as it was, so
// the next request is served as if the failed one had never been made.
#include <gtest/gtest.h>

#include "embedded_host/live_objects.h"
#include "support/loaded_plugin.h"
#include "support/test_clips.h"

namespace {

using embedded_host::FramePlanes;
using embedded_host::LiveFrames;
using embedded_host::ScriptEnvironment;

class RequestFailure : public testing::TestWithParam<FormatCase> {
 protected:
  RequestFailure() : vi(MakeVideoInfo(static_cast<int>(GetParam().pixel_type), 20, 6)) {
    for (uint32_t seed = 1; seed <= 4; ++seed)
      frames.push_back(RandomFrame(vi, seed));
  }

  // The frames a filter that never met the failure gives for `order`.
  std::vector<FramePlanes> Undisturbed(const std::vector<int>& order) {
    PClip filter = Levelwise(MakeSource(vi, frames).clip);
    std::vector<FramePlanes> output;
    for (int n : order)
      output.push_back(ReadPlanes(filter->GetFrame(n, &Plugin().env), vi));
    return output;
  }

  // The error text of a request that must fail.
  static std::string FailureOf(const PClip& filter, int n, ScriptEnvironment& env) {
    try {
      filter->GetFrame(n, &env);
    } catch (const AvisynthError& error) {
      return error.msg;
    }
    return "(the request succeeded)";
  }

  VideoInfo vi;
  std::vector<FramePlanes> frames;
};

TEST_P(RequestFailure, ASourceErrorPassesThroughUnchanged) {
  const std::vector<FramePlanes> expected = Undisturbed({0, 1, 3});
  const std::string message = "Source: frame 2 cannot be decoded";
  PClip filter = Levelwise(MakeFailingSource(MakeSource(vi, frames).clip, 2, message));
  ScriptEnvironment& env = Plugin().env;
  EXPECT_EQ(ReadPlanes(filter->GetFrame(0, &env), vi), expected[0]);
  EXPECT_EQ(ReadPlanes(filter->GetFrame(1, &env), vi), expected[1]);
  const long frames_before = LiveFrames();
  EXPECT_EQ(FailureOf(filter, 2, env), message);
  EXPECT_EQ(LiveFrames(), frames_before);
  EXPECT_EQ(ReadPlanes(filter->GetFrame(3, &env), vi), expected[2]);
}

TEST_P(RequestFailure, AHostOutOfFramesIsReportedAndTheSourceFrameGivenBack) {
  const std::vector<FramePlanes> expected = Undisturbed({0, 1});
  PClip filter = Levelwise(MakeSource(vi, frames).clip);
  ScriptEnvironment refusing;
  refusing.RefuseNewFrames("NewVideoFrame: out of frame memory");
  const long frames_before = LiveFrames();
  EXPECT_EQ(FailureOf(filter, 0, refusing), "NewVideoFrame: out of frame memory");
  EXPECT_EQ(LiveFrames(), frames_before);
  EXPECT_EQ(ReadPlanes(filter->GetFrame(0, &Plugin().env), vi), expected[0]);
  EXPECT_EQ(ReadPlanes(filter->GetFrame(1, &Plugin().env), vi), expected[1]);
}

INSTANTIATE_TEST_SUITE_P(Formats, RequestFailure,
                         testing::Values(FormatCase{"RGB32", VideoInfo::CS_BGR32},
                                         FormatCase{"YV12", VideoInfo::CS_YV12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
