// A seek holds a bounded number of frames, however far it walks back: on a
// 10,000-frame clip without a scene change, the first request of the last
// frame decides every frame before it, yet no more source-sized frames are
// alive at once than for a seek of a hundred frames, and the frame is the
// one a run in order gives. Frames are made anew for each request, so the
// count is of frames really held.
#include <gtest/gtest.h>

#include <algorithm>

#include "vapoursynth/support/story_clips.h"

namespace {

using namespace vs_test;

constexpr int kLongClip = 10000;
const FormatCase kFormat{"YUV420P8", pfYUV420P8, 64, 36};

// One long scene: the same dim gradient throughout, with a little noise
// from a cheap generator, since ten thousand frames are made twice.
Planes SceneFrame(int n) {
  uint32_t state = static_cast<uint32_t>(n) * 2654435761u + 1u;
  const auto random = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 24;
  };
  Planes planes;
  for (int p = 0; p < 3; ++p) {
    const int width = PlaneWidth(kFormat.format_id, kFormat.width, p);
    const int height = PlaneHeight(kFormat.format_id, kFormat.height, p);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int level = p == 0 ? 30 + (90 * x) / width + static_cast<int>(random() % 7)
                                 : 124 + static_cast<int>(random() % 9);
        planes[p].push_back(static_cast<uint8_t>(level));
      }
    }
  }
  return planes;
}

SourceClip LongScene() {
  SourceClip clip;
  clip.format_id = kFormat.format_id;
  clip.width = kFormat.width;
  clip.height = kFormat.height;
  clip.frame_count = kLongClip;
  clip.planes = SceneFrame;
  return clip;
}

// The reference filter's output for each of `wanted`, frames served in order.
std::vector<Planes> ReferenceAt(const std::vector<int>& wanted) {
  ReferenceFilter reference(ReferenceSettings{}, false, kFormat.width, kFormat.height);
  const int last = *std::max_element(wanted.begin(), wanted.end());
  std::vector<Planes> by_frame(static_cast<size_t>(last) + 1);
  for (int n = 0; n <= last; ++n)
    by_frame[n] = reference.Process(SceneFrame(n));
  std::vector<Planes> outputs;
  for (int n : wanted)
    outputs.push_back(by_frame[n]);
  return outputs;
}

struct SeekResult {
  std::vector<OutputFrame> frames;
  vs_core::FramesHeld source_sized;
  vs_core::FramesHeld requests;
};

SeekResult Seek(const std::vector<int>& order, int in_flight, int threads) {
  VsSession session(threads);
  MemorySource source(session, LongScene());
  const VsSession::Call call = session.Levelwise(source.node());
  EXPECT_TRUE(call.clip) << call.error;
  SeekResult result;
  result.frames = session.Frames(call.clip.get(), order, in_flight);
  result.source_sized =
      vs_core::CountFrames(session.core(), kFormat.format_id, kFormat.width, kFormat.height);
  result.requests = vs_core::CountRequests(session.core());
  return result;
}

TEST(SeekMemory, ASeekToTheEndOfALongSceneHoldsFewFrames) {
  const SeekResult near = Seek({100}, 1, 1);
  const SeekResult far = Seek({kLongClip - 1}, 1, 1);
  EXPECT_EQ(far.frames[0].planes, ReferenceAt({kLongClip - 1})[0]);
  EXPECT_EQ(far.frames[0].properties.scene_change, 0);
  // The source frame being measured, then the one written and its output.
  EXPECT_LE(far.source_sized.peak, 2);
  EXPECT_EQ(far.source_sized.peak, near.source_sized.peak);
  EXPECT_EQ(far.source_sized.now, 0);
  RecordProperty("frames_held_at_once", std::to_string(far.source_sized.peak));
  RecordProperty("requests_pending_at_once", std::to_string(far.requests.peak));
}

TEST(SeekMemory, ConcurrentSeeksOnThreadsHoldFewFramesEach) {
  const std::vector<int> seeks = {kLongClip - 1, 2500, kLongClip - 10, 7000, 100, 9000, 5000, 1};
  constexpr int kInFlight = 8;
  const SeekResult result = Seek(seeks, kInFlight, 4);
  const std::vector<Planes> expected = ReferenceAt(seeks);
  for (size_t i = 0; i < seeks.size(); ++i)
    EXPECT_EQ(result.frames[i].planes, expected[i]) << "frame " << seeks[i];
  EXPECT_LE(result.source_sized.peak, 2 * kInFlight);
}

}  // namespace
