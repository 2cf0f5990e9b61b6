// Filters under threads: one object asked by several threads at once, two
// objects sharing a source while another thread creates filters, and a
// chain of two filters. Part of the ordinary suite; CI also runs it under
// ThreadSanitizer, where a request on one object that is not served alone
// shows as a data race on that object's history.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "embedded_host/live_objects.h"
#include "end_to_end/reference_filter.h"
#include "support/loaded_plugin.h"
#include "support/test_clips.h"

namespace {

using embedded_host::FramePlanes;

constexpr int kFrames = 6;
constexpr int kThreads = 4;

std::vector<FramePlanes> Frames(const VideoInfo& vi) {
  std::vector<FramePlanes> frames;
  for (int n = 0; n < kFrames; ++n)
    frames.push_back(RandomFrame(vi, 100 + static_cast<uint32_t>(n)));
  return frames;
}

// Every thread asks for every frame, each starting at another frame, so
// that requests on the object overlap as much as the threads allow.
void RequestFromThreads(const PClip& filter, const VideoInfo& vi, int passes) {
  std::atomic<int> bad_frames{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < passes * kFrames; ++i) {
        const PVideoFrame frame = filter->GetFrame((t + i) % kFrames, &Plugin().env);
        if (!frame || !PaddingHolds(frame, vi, Plugin().env.canary())) ++bad_frames;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(bad_frames.load(), 0);
}

class FilterThreads : public testing::TestWithParam<int> {
 protected:
  VideoInfo vi = MakeVideoInfo(GetParam(), 37, 22);
};

TEST_P(FilterThreads, OneObjectServesSeveralThreadsAtOnce) {
  const long frames_before = embedded_host::LiveFrames();
  {
    const PClip filter = Levelwise(MakeSource(vi, Frames(vi)).clip);
    RequestFromThreads(filter, vi, 3);
  }
  EXPECT_EQ(embedded_host::LiveFrames(), frames_before);
}

// Each object is served by one thread in an order of its own, so its output
// is the reference's for that order, whatever the other threads do.
TEST_P(FilterThreads, ObjectsSharingASourceStayApartWhileFiltersAreCreated) {
  const long clips_before = embedded_host::LiveClips();
  const std::vector<FramePlanes> frames = Frames(vi);
  const bool rgb32 = GetParam() == VideoInfo::CS_BGR32;
  {
    const PClip source = MakeSource(vi, frames).clip;
    const PClip forward = Levelwise(source);
    const PClip backward = Levelwise(source);
    std::vector<FramePlanes> forward_out(kFrames);
    std::vector<FramePlanes> backward_out(kFrames);
    std::thread first([&] {
      for (int n = 0; n < kFrames; ++n)
        forward_out[n] = ReadPlanes(forward->GetFrame(n, &Plugin().env), vi);
    });
    std::thread second([&] {
      for (int n = kFrames - 1; n >= 0; --n)
        backward_out[n] = ReadPlanes(backward->GetFrame(n, &Plugin().env), vi);
    });
    std::thread creator([&] {
      for (int i = 0; i < 20; ++i) {
        const PClip extra = Levelwise(source, {{"p", AVSValue("median")}});
        extra->GetFrame(i % kFrames, &Plugin().env);
      }
    });
    first.join();
    second.join();
    creator.join();

    ReferenceFilter forward_reference({}, rgb32, vi.width, vi.height);
    for (int n = 0; n < kFrames; ++n)
      EXPECT_EQ(forward_out[n], forward_reference.Process(frames[n])) << "forward, frame " << n;
    ReferenceFilter backward_reference({}, rgb32, vi.width, vi.height);
    for (int n = kFrames - 1; n >= 0; --n)
      EXPECT_EQ(backward_out[n], backward_reference.Process(frames[n])) << "backward, frame " << n;
  }
  EXPECT_EQ(embedded_host::LiveClips(), clips_before);
}

TEST_P(FilterThreads, AChainOfTwoFiltersServesSeveralThreads) {
  const PClip first = Levelwise(MakeSource(vi, Frames(vi)).clip);
  const PClip chain = Levelwise(first, {{"p", AVSValue("average")}});
  RequestFromThreads(chain, vi, 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, FilterThreads,
                         testing::Values(VideoInfo::CS_BGR32, VideoInfo::CS_YV12),
                         [](const auto& info) {
                           return info.param == VideoInfo::CS_BGR32 ? "RGB32" : "YV12";
                         });

}  // namespace
