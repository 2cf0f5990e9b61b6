// Filters under threads: one object asked by several threads at once, two
// objects sharing a source while another thread creates filters, and a
// chain of two filters, for each of the two libraries. Part of the ordinary
// suite, where a source that counts the requests in progress shows whether
// one object serves them one at a time; CI also runs the C++ library's
// under ThreadSanitizer, where a request on one object that is not served
// alone shows as a data race on that object's history.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

// The object serves one request at a time: its source, which holds each
// request a little, never sees two at once from it, however many threads
// ask. Without the object's own lock the threads' requests would overlap
// there, in any build.
TEST_P(FilterThreads, OneObjectServesOneRequestAtATime) {
  auto* source =
      new OverlapCountingClip(MakeSource(vi, Frames(vi)).clip, std::chrono::milliseconds(2));
  const PClip counted(source);
  RequestFromThreads(Levelwise(counted), vi, 1);
  EXPECT_EQ(source->MostAtOnce(), 1);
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

// A slow drift within one scene: every frame's levels lie a little above the
// previous one's, so the smoothing carries each frame's history into the
// next and the order of requests shows in the output.
std::vector<FramePlanes> DriftingFrames(const VideoInfo& vi, int count) {
  std::vector<FramePlanes> frames;
  for (int n = 0; n < count; ++n) {
    FramePlanes planes = RandomFrame(vi, 300 + static_cast<uint32_t>(n));
    for (auto& plane : planes) {
      for (uint8_t& byte : plane)
        byte = static_cast<uint8_t>(40 + 2 * n + byte * 60 / 256);
    }
    frames.push_back(std::move(planes));
  }
  return frames;
}

// Requests `order` from `filter`, each frame landing at its number in `out`.
void Serve(const PClip& filter, const VideoInfo& vi, const std::vector<int>& order,
           std::vector<FramePlanes>& out) {
  for (int n : order)
    out[static_cast<size_t>(n)] = ReadPlanes(filter->GetFrame(n, &Plugin().env), vi);
}

int DifferingFrames(const std::vector<FramePlanes>& a, const std::vector<FramePlanes>& b) {
  int differing = 0;
  for (size_t n = 0; n < a.size(); ++n)
    differing += a[n] == b[n] ? 0 : 1;
  return differing;
}

// What the README says of hosts that run filters on several threads, as
// measured here: requests in order on one object give the same frames every
// time; the same requests in another order, as threads racing each other may
// deliver them, or shared out between two objects with histories of their
// own, give other frames.
TEST_P(FilterThreads, TheOrderOfRequestsDecidesTheOutput) {
  constexpr int kCount = 12;
  const std::vector<FramePlanes> frames = DriftingFrames(vi, kCount);
  const PClip source = MakeSource(vi, frames).clip;
  std::vector<int> in_order(kCount);
  for (int n = 0; n < kCount; ++n)
    in_order[static_cast<size_t>(n)] = n;
  std::vector<FramePlanes> first(kCount);
  std::vector<FramePlanes> again(kCount);
  Serve(Levelwise(source), vi, in_order, first);
  Serve(Levelwise(source), vi, in_order, again);
  EXPECT_EQ(DifferingFrames(first, again), 0) << "in order, one object: reproducible";

  // Two threads, each taking every other frame, finishing in turn or not.
  std::vector<int> swapped;
  for (int n = 0; n < kCount; n += 2) {
    swapped.push_back(n + 1);
    swapped.push_back(n);
  }
  std::vector<FramePlanes> raced(kCount);
  Serve(Levelwise(source), vi, swapped, raced);
  EXPECT_GT(DifferingFrames(first, raced), kCount / 2) << "another order, one object";

  // Each of two threads with an object of its own.
  std::vector<int> even;
  std::vector<int> odd;
  for (int n = 0; n < kCount; ++n)
    (n % 2 == 0 ? even : odd).push_back(n);
  std::vector<FramePlanes> shared_out(kCount);
  Serve(Levelwise(source), vi, even, shared_out);
  Serve(Levelwise(source), vi, odd, shared_out);
  EXPECT_GT(DifferingFrames(first, shared_out), kCount / 2) << "two objects, half each";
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
