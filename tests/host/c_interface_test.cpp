// The embedded host's C interface, called as a C plug-in calls it, checked
// against what a real host does: the C build of the filter is only as well
// tested as this host is faithful.
#include <gtest/gtest.h>

#include <string>

#include "avisynth.h"
#include "avisynth_c.h"
#include "embedded_host/c_interface.h"
#include "embedded_host/interface_version.h"
#include "embedded_host/live_objects.h"
#include "embedded_host/script_environment.h"
#include "support/test_clips.h"

namespace {

using embedded_host::CEntryEnvironment;
using embedded_host::LiveClips;
using embedded_host::LiveFrames;
using embedded_host::ScriptEnvironment;

// "(no error)" makes an unexpected success visible in the failure output.
std::string ErrorOf(ScriptEnvironment& env, const char* function, const PClip& clip) {
  try {
    env.Call(function, {AVSValue(clip)});
  } catch (const AvisynthError& error) {
    return error.msg;
  }
  return "(no error)";
}

class CInterface : public testing::Test {
 protected:
  // Two random frames, enough for the tests that ask for frames 0 and 1.
  CInterface() : vi(MakeVideoInfo(VideoInfo::CS_YV12, 8, 4)) {
    source = MakeSource(vi, {RandomFrame(vi, 1), RandomFrame(vi, 2)});
  }

  // Registers `apply` as a C plug-in's entry point would.
  void Register(const char* name, const char* params, AVS_ApplyFunc apply, void* user_data,
                bool wide_values = false) {
    // The wide flag and the active interface version together decide how floats reach the C
    // function; only interface 12 with wide values gives doubles.
    const CEntryEnvironment entry(env, wide_values);
    ASSERT_EQ(avs_add_function(entry.get(), name, params, apply, user_data), 0)
        << avs_get_error(entry.get());
  }

  ScriptEnvironment env;
  VideoInfo vi;
  SourceClip source;
};

TEST_F(CInterface, AMalformedSignatureIsRefusedWithTheHostsMessage) {
  const CEntryEnvironment entry(env, false);
  // A refused signature returns -1, and the host's message is read back through avs_get_error.
  EXPECT_EQ(avs_add_function(entry.get(), "Bad", "c[x", nullptr, nullptr), -1);
  EXPECT_STREQ(avs_get_error(entry.get()), "Bad has an invalid parameter string (bug in filter)");
  EXPECT_TRUE(env.Functions().empty());
}

// What a C function received: each argument's type tag and, for floats,
// the value read as the tag says.
struct Received {
  // One character per argument, the argument's type tag in order.
  std::string types;
  double number = 0.0;
};

AVS_Value AVSC_CC Record(AVS_ScriptEnvironment*, AVS_Value args, void* user_data) {
  auto& received = *static_cast<Received*>(user_data);
  for (int i = 0; i < avs_array_size(args); ++i) {
    const AVS_Value v = avs_array_elt(args, i);
    received.types += static_cast<char>(v.type);
    // Each tag selects the union member to read, so a float tag never reads the double field or
    // the reverse.
    if (v.type == 'f') received.number = v.d.floating_pt;
    if (v.type == 'd') received.number = v.d.double_pt;
  }
  return avs_void;
}

TEST_F(CInterface, FloatLiteralsArriveAsTheEntryWasPromised) {
  // 0.14000000059604645 is 0.14 rounded to single precision and widened; only interface 12 with
  // wide values keeps the exact 0.14 and the 'd' tag.
  const struct {
    int version;
    bool wide_values;
    const char* types;
    double number;
  } cases[] = {
      {10, false, "cfisv", 0.14000000059604645},
      {10, true, "cfisv", 0.14000000059604645},
      {12, true, "cdisv", 0.14},
      {12, false, "cfisv", 0.14000000059604645},
  };
  for (const auto& c : cases) {
    const embedded_host::InterfaceVersionScope host_version(c.version);
    // A fresh host is made inside each version scope so it runs under that case's version.
    ScriptEnvironment host;
    Received received;
    const CEntryEnvironment entry(host, c.wide_values);
    // The call leaves b unset, so the fifth tag is 'v': "cfisv" reads clip, float, int, string,
    // void.
    ASSERT_EQ(avs_add_function(entry.get(), "Probe", "c[x]f[n]i[s]s[b]b", Record, &received), 0);
    host.Call("Probe", {AVSValue(source.clip), AVSValue(0.14), AVSValue(3), AVSValue("text")});
    EXPECT_EQ(received.types, c.types) << "interface " << c.version << ", wide " << c.wide_values;
    EXPECT_EQ(received.number, c.number) << "interface " << c.version << ", wide " << c.wide_values;
  }
}

AVS_Value AVSC_CC ReturnError(AVS_ScriptEnvironment*, AVS_Value, void*) {
  // The host turns this error value into an AvisynthError carrying the same text.
  return avs_new_value_error("Probe: refused");
}

AVS_Value AVSC_CC ReturnClipArgument(AVS_ScriptEnvironment*, AVS_Value args, void*) {
  AVS_Value copy;
  // avs_copy_value gives the returned value its own reference, which the host takes over.
  avs_copy_value(&copy, avs_array_elt(args, 0));
  return copy;
}

AVS_Value AVSC_CC ReturnTakenClip(AVS_ScriptEnvironment* env, AVS_Value args, void*) {
  AVS_Clip* clip = avs_take_clip(avs_array_elt(args, 0), env);
  AVS_Value result;
  // avs_set_to_clip gives the result its own reference, so the one from avs_take_clip is dropped
  // next.
  avs_set_to_clip(&result, clip);
  avs_release_clip(clip);
  return result;
}

TEST_F(CInterface, ResultsBecomeScriptValuesAndReferencesAreKept) {
  Register("Error", "c", ReturnError, nullptr);
  Register("Copy", "c", ReturnClipArgument, nullptr);
  Register("Take", "c", ReturnTakenClip, nullptr);
  EXPECT_EQ(ErrorOf(env, "Error", source.clip), "Probe: refused");
  // Each result is destroyed at the end of its iteration, so the count after the loop shows
  // whether a reference leaked or went missing.
  const long clips = LiveClips();
  for (const char* function : {"Copy", "Take"}) {
    AVSValue result = env.Call(function, {AVSValue(source.clip)});
    EXPECT_EQ(static_cast<void*>(result.AsClip()), static_cast<void*>(source.clip)) << function;
  }
  // A returned argument handed over without its own reference would have
  // been released one time too many, one kept twice would live on.
  EXPECT_EQ(LiveClips(), clips);
  // Dropping the fixture's handle releases the last reference, so the count falls by one.
  source.clip = nullptr;
  EXPECT_EQ(LiveClips(), clips - 1);
}

// A C filter over its clip argument. `setup` fills the record the way a
// plug-in's apply would; `frees` counts free_filter calls.
struct FilterProbe {
  // Runs after user_data and free_filter are set, so it can override get_frame or vi.
  void (*setup)(AVS_FilterInfo* fi) = nullptr;
  int frees = 0;
  // When set, MakeFilter releases the new filter and returns an error before filling in the
  // record.
  bool give_up = false;
};

void AVSC_CC CountFree(AVS_FilterInfo* fi) {
  ++static_cast<FilterProbe*>(fi->user_data)->frees;
}

AVS_Value AVSC_CC MakeFilter(AVS_ScriptEnvironment* env, AVS_Value args, void* user_data) {
  auto& probe = *static_cast<FilterProbe*>(user_data);
  AVS_FilterInfo* fi = nullptr;
  // store_child 1 keeps the argument as fi->child; the record's vi starts as the child's, as the
  // width check later shows.
  AVS_Clip* clip = avs_new_c_filter(env, &fi, avs_array_elt(args, 0), 1);
  if (probe.give_up) {
    avs_release_clip(clip);
    return avs_new_value_error("Probe: gave up");
  }
  fi->user_data = &probe;
  fi->free_filter = CountFree;
  if (probe.setup) probe.setup(fi);
  AVS_Value result;
  avs_set_to_clip(&result, clip);
  // The creation reference is dropped; the result's own reference keeps the filter alive.
  avs_release_clip(clip);
  return result;
}

TEST_F(CInterface, AStoredChildServesWhatTheFilterLeavesUnset) {
  FilterProbe probe;
  // Only the frame count is changed; frames, parity, audio and the other video facts come from the
  // child.
  probe.setup = [](AVS_FilterInfo* fi) { fi->vi.num_frames = 7; };
  Register("Filter", "c", MakeFilter, &probe);
  {
    PClip filter = env.Call("Filter", {AVSValue(source.clip)}).AsClip();
    EXPECT_EQ(ReadPlanes(filter->GetFrame(1, &env), vi),
              ReadPlanes(source.clip->GetFrame(1, &env), vi));
    EXPECT_EQ(filter->GetParity(1), source.clip->GetParity(1));
    uint8_t audio[4] = {};
    filter->GetAudio(audio, 300, 4, &env);
    // 300 & 0xFF is 44, the first byte the source yields for audio starting at sample 300.
    EXPECT_EQ(audio[0], 300 & 0xFF);
    EXPECT_EQ(filter->SetCacheHints(AVS_CACHE_GET_MTMODE, 0), 0);
    EXPECT_EQ(filter->GetVideoInfo().num_frames, 7);
    EXPECT_EQ(filter->GetVideoInfo().width, vi.width);
    EXPECT_EQ(probe.frees, 0);
  }
  // free_filter runs once, when the last handle goes at the closing brace.
  EXPECT_EQ(probe.frees, 1);
}

TEST_F(CInterface, AFilterGivenUpDuringApplyLeavesNothingBehind) {
  FilterProbe probe;
  probe.give_up = true;
  Register("Filter", "c", MakeFilter, &probe);
  const long clips = LiveClips();
  EXPECT_EQ(ErrorOf(env, "Filter", source.clip), "Probe: gave up");
  // The released filter leaves the live-clip count unchanged, and free_filter was never installed,
  // so it was never called.
  EXPECT_EQ(LiveClips(), clips);
  EXPECT_EQ(probe.frees, 0);
}

// Frame 1 is made, then refused with an error; every other frame is the
// child's.
AVS_VideoFrame* AVSC_CC RefuseFrameOne(AVS_FilterInfo* fi, int n) {
  if (n != 1) return avs_get_frame(fi->child, n);
  // A frame is made before the error is set, so the host must release it as well as raise the
  // error.
  AVS_VideoFrame* frame = avs_new_video_frame_a(fi->env, &fi->vi, AVS_FRAME_ALIGN);
  fi->error = "Probe: frame 1 is refused";
  return frame;
}

TEST_F(CInterface, AnErrorSetByAFilterIsRaisedAndItsFrameReleased) {
  FilterProbe probe;
  probe.setup = [](AVS_FilterInfo* fi) { fi->get_frame = RefuseFrameOne; };
  Register("Filter", "c", MakeFilter, &probe);
  PClip filter = env.Call("Filter", {AVSValue(source.clip)}).AsClip();
  EXPECT_TRUE(filter->GetFrame(0, &env));
  const long frames = LiveFrames();
  try {
    filter->GetFrame(1, &env);
    ADD_FAILURE() << "frame 1 was delivered";
  } catch (const AvisynthError& error) {
    EXPECT_STREQ(error.msg, "Probe: frame 1 is refused");
  }
  // An unchanged count shows the refused frame was released, not leaked.
  EXPECT_EQ(LiveFrames(), frames);
  // The error is cleared after the request it belonged to, so later requests succeed.
  EXPECT_TRUE(filter->GetFrame(0, &env)) << "the error outlived its request";
}

AVS_VideoFrame* AVSC_CC ChildFrame(AVS_FilterInfo* fi, int n) {
  return avs_get_frame(fi->child, n);
}

TEST_F(CInterface, AChildsErrorIsRaisedWhenTheFilterReturnsNoFrame) {
  FilterProbe probe;
  probe.setup = [](AVS_FilterInfo* fi) { fi->get_frame = ChildFrame; };
  Register("Filter", "c", MakeFilter, &probe);
  // Frame 1 of this source fails with the given message; ChildFrame passes on the missing frame,
  // and the host raises the child's message.
  PClip failing = MakeFailingSource(source.clip, 1, "Source: frame 1 is damaged");
  PClip filter = env.Call("Filter", {AVSValue(failing)}).AsClip();
  EXPECT_TRUE(filter->GetFrame(0, &env));
  try {
    filter->GetFrame(1, &env);
    ADD_FAILURE() << "frame 1 was delivered";
  } catch (const AvisynthError& error) {
    EXPECT_STREQ(error.msg, "Source: frame 1 is damaged");
  }
}

TEST_F(CInterface, NewFramesAreAlignedToAtLeast64AndWritable) {
  const CEntryEnvironment entry(env, false);
  // 10 pixels wide and 2 high in BGR32, so each row is 40 bytes.
  const AVS_VideoInfo c_vi = {10, 2, 25, 1, 1, AVS_CS_BGR32, 0, 0, 0, 0, 0};
  const struct {
    int align;
    int pitch;
  } cases[] = {{1, 64}, {16, 64}, {64, 64}, {128, 128}};
  for (const auto& c : cases) {
    AVS_VideoFrame* frame = avs_new_video_frame_a(entry.get(), &c_vi, c.align);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(avs_get_pitch_p(frame, AVS_DEFAULT_PLANE), c.pitch) << "align " << c.align;
    EXPECT_EQ(avs_get_row_size_p(frame, AVS_DEFAULT_PLANE), 40);
    EXPECT_EQ(avs_get_height_p(frame, AVS_DEFAULT_PLANE), 2);
    // RGB32 is interleaved, so a chroma plane reports a pitch of 0.
    EXPECT_EQ(avs_get_pitch_p(frame, AVS_PLANAR_U), 0) << "RGB32 has one plane";
    EXPECT_TRUE(avs_is_writable(frame));
    EXPECT_NE(avs_get_write_ptr_p(frame, AVS_DEFAULT_PLANE), nullptr);
    avs_release_video_frame(frame);
  }
}

struct ClipFacts {
  int version = 0;
  int width = 0;
};

AVS_Value AVSC_CC RecordClipFacts(AVS_ScriptEnvironment* env, AVS_Value args, void* user_data) {
  auto& facts = *static_cast<ClipFacts*>(user_data);
  AVS_Clip* clip = avs_take_clip(avs_array_elt(args, 0), env);
  facts.version = avs_get_version(clip);
  facts.width = avs_get_video_info(clip)->width;
  avs_release_clip(clip);
  return avs_void;
}

TEST_F(CInterface, ClipsAnswerTheHostsVersion) {
  ClipFacts facts;
  Register("Facts", "c", RecordClipFacts, &facts);
  // env was made before either scope, so the version is read at the time of the call, not when the
  // host was made.
  for (int version : {10, 12}) {
    const embedded_host::InterfaceVersionScope host_version(version);
    env.Call("Facts", {AVSValue(source.clip)});
    EXPECT_EQ(facts.version, version);
    EXPECT_EQ(facts.width, vi.width);
  }
}

}  // namespace
