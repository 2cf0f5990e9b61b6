// The test core keeps the protocol as a real API-4 core does, where the
// plug-in's tests rely on it: every frame a request received stays held
// until the request ends, a failed frame reaches its consumers with arError
// and the first message, requests past the end are clamped, serial modes
// never overlap calls, and calls are checked against the registered
// argument strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "vapoursynth/support/memory_source.h"
#include "vapoursynth/support/story_clips.h"

namespace {

using namespace vs_test;

// The one format every test here uses; CountFrames counts the frames held with its id, width and
// height.
const FormatCase kFormat{"YUV420P8", pfYUV420P8, 16, 8};

// A filter over one source, its behaviour given per test by `get_frame`.
struct TestFilter {
  // A reference of the filter's own, added in MakeFilter and freed in TestFree.
  VSNode* source;
  // The lambdas capture the test's locals by reference; each test declares the filter's Node after
  // those locals, so the Node is released before they are destroyed.
  std::function<const VSFrame*(int, int, void**, VSFrameContext*, VSCore*, const VSAPI*)> get_frame;
};

// The core passes the TestFilter given to createVideoFilter2 as `data`; every call goes to that
// instance's get_frame.
const VSFrame* VS_CC TestGetFrame(int n, int reason, void* data, void** frame_data,
                                  VSFrameContext* context, VSCore* core, const VSAPI* vsapi) {
  return static_cast<TestFilter*>(data)->get_frame(n, reason, frame_data, context, core, vsapi);
}

// Undoes MakeFilter: drops the source reference and deletes the instance.
void VS_CC TestFree(void* data, VSCore*, const VSAPI* vsapi) {
  auto* filter = static_cast<TestFilter*>(data);
  vsapi->freeNode(filter->source);
  delete filter;
}

// Builds a filter with the source's video info and the source as its only dependency. The instance
// holds its own source reference, and the Node returned frees the filter through freeNode.
Node MakeFilter(const VsSession& session, VSNode* source, int mode,
                decltype(TestFilter::get_frame) get_frame) {
  const VSAPI* vsapi = session.api();
  // rpGeneral lets the filter request any source frame, not only frame n.
  const VSFilterDependency dependency{source, rpGeneral};
  return session.Wrap(vsapi->createVideoFilter2(
      "TestFilter", vsapi->getVideoInfo(source), TestGetFrame, TestFree, mode, &dependency, 1,
      new TestFilter{vsapi->addNodeRef(source), std::move(get_frame)}, session.core()));
}

// A copy of `source`'s frame, as a filter returns it.
const VSFrame* CopyOf(const VSFrame* source, VSCore* core, const VSAPI* vsapi) {
  // The filter owns the frame getFrameFilter gave it, so it frees that frame and returns the copy
  // as its output.
  VSFrame* copy = vsapi->copyFrame(source, core);
  vsapi->freeFrame(source);
  return copy;
}

TEST(TestCore, EveryTableMemberIsServed) {
  const VSAPI* vsapi = getVapourSynthAPI(VS_MAKE_VERSION(4, 0));
  ASSERT_NE(vsapi, nullptr);
  // The table is read as sizeof(VSAPI) / sizeof(void*) pointer slots, so any member the core
  // leaves null fails with its slot index.
  const auto* slots = reinterpret_cast<void* const*>(vsapi);
  for (size_t i = 0; i < sizeof(VSAPI) / sizeof(void*); ++i)
    EXPECT_NE(slots[i], nullptr) << "slot " << i;
  // Only exactly version 4.0 is given: a newer minor and an API-3 request both get null.
  EXPECT_EQ(getVapourSynthAPI(VS_MAKE_VERSION(4, 1)), nullptr);
  EXPECT_EQ(getVapourSynthAPI(3), nullptr);
}

// A walk back from n to 0 inside one request, one frame per stage, holds
// every frame it fetched at the end: n + 1 source frames at once.
TEST(TestCore, FramesStayWithTheRequestUntilItEnds) {
  VsSession session;
  MemorySource source(session, StoryClip(kFormat, 12));
  const Node walker =
      MakeFilter(session, source.node(), fmParallel,
                 [&](int n, int reason, void** frame_data, VSFrameContext* context, VSCore* core,
                     const VSAPI* vsapi) -> const VSFrame* {
                   // frame_data[0] keeps, across the calls of one request, the next frame to
                   // request. For n = 11 the calls request 11, 10, ..., 0, one per call, each
                   // returning null to wait. Once next reaches -1, the thirteenth call returns the
                   // copy.
                   auto& next = reinterpret_cast<intptr_t&>(frame_data[0]);
                   if (reason == arInitial) next = n;
                   if (next >= 0) {
                     vsapi->requestFrameFilter(static_cast<int>(next--), source.node(), context);
                     return nullptr;
                   }
                   // Frame n was fetched in the first stage and is still held by the request.
                   return CopyOf(vsapi->getFrameFilter(n, source.node(), context), core, vsapi);
                 });
  session.Frames(walker.get(), {11});
  const vs_core::FramesHeld held =
      vs_core::CountFrames(session.core(), pfYUV420P8, kFormat.width, kFormat.height);
  EXPECT_EQ(held.peak, 12 + 1);  // the twelve fetched and the copy returned
  // Once Frames has returned, every source frame and the copy have been freed.
  EXPECT_EQ(held.now, 0);
}

TEST(TestCore, AFailedFrameFailsItsConsumersWithTheFirstMessage) {
  // Two worker threads and four requests in flight let the failing request overlap with others.
  VsSession session(2);
  SourceClip clip = StoryClip(kFormat, 8);
  clip.failing_frame = 5;
  MemorySource source(session, clip);
  std::atomic<int> error_calls = 0;
  const Node pairs =
      MakeFilter(session, source.node(), fmParallel,
                 [&](int n, int reason, void**, VSFrameContext* context, VSCore* core,
                     const VSAPI* vsapi) -> const VSFrame* {
                   // A request that failed is called once with arError; returning null passes the
                   // error on to its consumers.
                   if (reason == arError) {
                     ++error_calls;
                     return nullptr;
                   }
                   if (reason == arInitial) {
                     // Output n needs source frames n - 1 and n, so the failure at 5 fails outputs
                     // 5 and 6. For n = 0 both requests name frame 0.
                     vsapi->requestFrameFilter(std::max(n - 1, 0), source.node(), context);
                     vsapi->requestFrameFilter(n, source.node(), context);
                     return nullptr;
                   }
                   return CopyOf(vsapi->getFrameFilter(n, source.node(), context), core, vsapi);
                 });
  const std::vector<FrameResult> results = session.Request(pairs.get(), Ascending(8), 4);
  for (int n = 0; n < 8; ++n) {
    const bool fails = n == 5 || n == 6;
    EXPECT_EQ(results[n].frame.has_value(), !fails) << n;
    EXPECT_EQ(results[n].error, fails ? clip.failure : "") << n;
  }
  // One arError call for each of the two failed outputs.
  EXPECT_EQ(error_calls, 2);
}

TEST(TestCore, RequestsPastTheEndAreClampedAndOnlyRequestedFramesAreGiven) {
  VsSession session;
  MemorySource source(session, StoryClip(kFormat, 4));
  const Node next = MakeFilter(
      session, source.node(), fmParallel,
      [&](int n, int reason, void**, VSFrameContext* context, VSCore* core,
          const VSAPI* vsapi) -> const VSFrame* {
        if (reason == arInitial) {
          // For n = 3 this asks for frame 4, which the 4-frame source clamps to 3.
          vsapi->requestFrameFilter(n + 1, source.node(), context);
          return nullptr;
        }
        // Frame n + 2 was never requested. For n = 0 and 1 it is 2 or 3 and gives null. For n = 2
        // and 3 it clamps to 3, which this request did receive.
        const VSFrame* beyond = vsapi->getFrameFilter(n + 2, source.node(), context);
        EXPECT_EQ(beyond == nullptr, n < 2);
        vsapi->freeFrame(beyond);
        const VSFrame* frame = vsapi->getFrameFilter(n + 1, source.node(), context);
        int error = 0;
        EXPECT_EQ(vsapi->mapGetInt(vsapi->getFramePropertiesRO(frame), "SourceFrame", 0, &error),
                  std::min(n + 1, 3));
        return CopyOf(frame, core, vsapi);
      });
  session.Frames(next.get(), Ascending(4));
  // Frame 3 is asked for by output 2 directly and by output 3 through the clamp.
  EXPECT_EQ(source.Requests(3), 2);
}

TEST(TestCore, SerialModesNeverOverlapCallsOfOneInstance) {
  for (const int mode : {fmUnordered, fmFrameState}) {
    VsSession session(4);
    MemorySource source(session, StoryClip(kFormat, 16));
    std::atomic<int> running = 0;
    std::atomic<int> most = 0;
    const Node slow =
        MakeFilter(session, source.node(), mode,
                   [&](int n, int reason, void**, VSFrameContext* context, VSCore* core,
                       const VSAPI* vsapi) -> const VSFrame* {
                     // Counts the calls of this instance running at once; the 1 ms sleep widens
                     // the window in which a second call could enter.
                     most = std::max(most.load(), ++running);
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     --running;
                     if (reason == arInitial) {
                       vsapi->requestFrameFilter(n, source.node(), context);
                       return nullptr;
                     }
                     return CopyOf(vsapi->getFrameFilter(n, source.node(), context), core, vsapi);
                   });
    // Four threads and eight requests in flight would overlap calls if the mode allowed it.
    session.Frames(slow.get(), Ascending(16), 8);
    EXPECT_EQ(most, 1) << "mode " << mode;
  }
}

TEST(TestCore, CallsAreCheckedAgainstTheArgumentString) {
  VsSession session;
  const VSAPI* vsapi = session.api();
  VSPlugin* std_plugin = vsapi->getPluginByNamespace("std", session.core());
  const struct {
    const char* name;
    void (*fill)(VSMap*, const VSAPI*);
    const char* error;
  } cases[] = {
      {"missing", [](VSMap*, const VSAPI*) {}, "LoadPlugin: argument path is required"},
      {"wrong type", [](VSMap* in, const VSAPI* api) { api->mapSetInt(in, "path", 1, maReplace); },
       "LoadPlugin: argument path is not of the correct type"},
      {"two values",
       [](VSMap* in, const VSAPI* api) {
         // Appending twice gives path two values, while LoadPlugin declares path as a single
         // value.
         api->mapSetData(in, "path", "a", -1, dtUtf8, maAppend);
         api->mapSetData(in, "path", "b", -1, dtUtf8, maAppend);
       },
       "LoadPlugin: argument path is not of array type but more than one value was supplied"},
      {"unknown name",
       [](VSMap* in, const VSAPI* api) {
         api->mapSetData(in, "path", "a", -1, dtUtf8, maReplace);
         api->mapSetInt(in, "speed", 1, maReplace);
       },
       "LoadPlugin: no argument(s) named speed"},
      {"not a library",
       [](VSMap* in, const VSAPI* api) {
         // Only the prefix is compared, since the system loader's own text follows "Error given:
         // ".
         api->mapSetData(in, "path", "/nonexistent/libnothing.so", -1, dtUtf8, maReplace);
       },
       "Failed to load /nonexistent/libnothing.so. Error given: "},
      {"no entry point",
       [](VSMap* in, const VSAPI* api) {
         // A library without the VapourSynth entry point.
         api->mapSetData(in, "path", LEVELWISE_PLUGIN_PATH, -1, dtUtf8, maReplace);
       },
       "No entry point found in " LEVELWISE_PLUGIN_PATH},
      {"loaded already",
       [](VSMap* in, const VSAPI* api) {
         // The plug-in VsSession has already loaded through std.LoadPlugin.
         api->mapSetData(in, "path", LEVELWISE_VS_PLUGIN_PATH, -1, dtUtf8, maReplace);
       },
       "already loaded"},
  };
  for (const auto& c : cases) {
    VSMap* in = vsapi->createMap();
    c.fill(in, vsapi);
    VSMap* out = vsapi->invoke(std_plugin, "LoadPlugin", in);
    const char* error = vsapi->mapGetError(out);
    ASSERT_NE(error, nullptr) << c.name;
    // Each expected text need only appear within the core's message.
    EXPECT_NE(std::string(error).find(c.error), std::string::npos) << c.name << ": " << error;
    vsapi->freeMap(out);
    vsapi->freeMap(in);
  }
}

}  // namespace
