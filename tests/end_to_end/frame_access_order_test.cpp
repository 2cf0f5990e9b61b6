// Which frame pointers and pitches a request asks the host for, and in what
// order: the same whether a frame is mapped or copied.
#include <gtest/gtest.h>

#include "embedded_host/frame_access_log.h"
#include "support/loaded_plugin.h"
#include "support/test_clips.h"

namespace {

using embedded_host::FrameAccess;
using embedded_host::FramePlanes;

// Serves frames made before the log starts, so the log holds only the
// filter's own calls.
class PremadeClip final : public IClip {
 public:
  PremadeClip(const VideoInfo& vi, PVideoFrame frame) : vi_(vi), frame_(frame) {}
  // Every request, whatever its frame number, returns the one frame given at construction.
  PVideoFrame __stdcall GetFrame(int, IScriptEnvironment*) override { return frame_; }
  bool __stdcall GetParity(int) override { return false; }
  void __stdcall GetAudio(void*, int64_t, int64_t, IScriptEnvironment*) override {}
  int __stdcall SetCacheHints(int, int) override { return 0; }
  const VideoInfo& __stdcall GetVideoInfo() override { return vi_; }
  // The raw pointer behind the held frame is what the access log records for the source, so the
  // expected entries can name it.
  const VideoFrame* frame() const { return static_cast<VideoFrame*>((void*)frame_); }

 private:
  VideoInfo vi_;
  PVideoFrame frame_;
};

FramePlanes Flat(const VideoInfo& vi, uint8_t level) {
  // RandomFrame only supplies planes of the right sizes for vi; their contents are overwritten
  // with the single level.
  FramePlanes planes = RandomFrame(vi, 1);
  for (auto& plane : planes)
    std::fill(plane.begin(), plane.end(), level);
  return planes;
}

std::vector<FrameAccess> RequestLogged(const VideoInfo& vi, const FramePlanes& content,
                                       const VideoFrame*& source, const VideoFrame*& output) {
  SourceClip memory = MakeSource(vi, {content});
  // The source frame is fetched from the memory clip here, before logging starts, so the calls
  // that produce it never appear in the log.
  auto* premade = new PremadeClip(vi, memory.clip->GetFrame(0, &Plugin().env));
  PClip clip(premade);
  PClip filter = Levelwise(clip);
  // The log brackets only the filter's GetFrame, so each entry is a call the filter itself made.
  embedded_host::StartFrameAccessLog();
  PVideoFrame result = filter->GetFrame(0, &Plugin().env);
  std::vector<FrameAccess> log = embedded_host::StopFrameAccessLog();
  // The pointers are read after the request so the expected lists can name the exact source and
  // output frames.
  source = premade->frame();
  output = static_cast<VideoFrame*>((void*)result);
  return log;
}

struct ContentCase {
  const char* name;
  bool flat;  // a one-level frame is copied, any other first frame mapped
  friend void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }
};

class AccessOrder : public testing::TestWithParam<ContentCase> {};

TEST_P(AccessOrder, RGB32) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 10, 4);
  const VideoFrame* src = nullptr;
  const VideoFrame* dst = nullptr;
  // Level 60 makes the flat frame a single level throughout, which the Copied case relies on.
  const auto log = RequestLogged(vi, GetParam().flat ? Flat(vi, 60) : RandomFrame(vi, 3), src, dst);
  // The source read pointer is requested twice, once before and once after both pitches. The
  // destination write pointer is requested once, between those two reads.
  const std::vector<FrameAccess> expected = {
      {src, "GetReadPtr", 0}, {dst, "GetWritePtr", 0}, {src, "GetPitch", 0},
      {dst, "GetPitch", 0},   {src, "GetReadPtr", 0},
  };
  EXPECT_EQ(log, expected);
}

TEST_P(AccessOrder, YV12) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_YV12, 10, 4);
  const VideoFrame* src = nullptr;
  const VideoFrame* dst = nullptr;
  const auto log = RequestLogged(vi, GetParam().flat ? Flat(vi, 60) : RandomFrame(vi, 3), src, dst);
  // Luma pitches come before the luma pointers. Each time, chroma read pointers are requested
  // before the chroma pitches, and the luma read pointer is requested again in between.
  const std::vector<FrameAccess> expected = {
      {src, "GetPitch", PLANAR_Y},    {dst, "GetPitch", PLANAR_Y},   {src, "GetReadPtr", PLANAR_Y},
      {dst, "GetWritePtr", PLANAR_Y}, {src, "GetReadPtr", PLANAR_U}, {src, "GetReadPtr", PLANAR_V},
      {src, "GetPitch", PLANAR_U},    {src, "GetPitch", PLANAR_V},   {src, "GetReadPtr", PLANAR_Y},
      {dst, "GetPitch", PLANAR_U},    {dst, "GetPitch", PLANAR_V},   {dst, "GetWritePtr", PLANAR_U},
      {dst, "GetWritePtr", PLANAR_V}, {src, "GetReadPtr", PLANAR_U}, {src, "GetReadPtr", PLANAR_V},
  };
  EXPECT_EQ(log, expected);
}

// Mapped and Copied share each expected list, so the test fails if copying a flat frame changes
// which calls are made or their order.
INSTANTIATE_TEST_SUITE_P(Content, AccessOrder,
                         testing::Values(ContentCase{"Mapped", false}, ContentCase{"Copied", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
