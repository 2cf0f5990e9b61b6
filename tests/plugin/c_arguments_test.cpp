// The C build's reading of script arguments. Its readers check each value's
// type themselves, so that the 64-bit values an interface-12 host sends to
// avisynth_c_plugin_init2 read as the C++ build reads them in that host; and
// in hosts of both versions both builds must end up with the same settings.
#include <gtest/gtest.h>

#include <tuple>

#include "avisynth.h"
#include "avisynth_c.h"
#include "embedded_host/c_interface.h"
#include "embedded_host/interface_version.h"
#include "embedded_host/script_environment.h"
#include "plugin/c_arguments.h"
#include "plugin/levelwise.h"
#include "plugin/registration.h"
#include "support/test_clips.h"

namespace {

using correction::FilterSettings;
using embedded_host::NamedArgument;

AVS_Value Value(short type) {
  AVS_Value v = avs_void;
  v.type = type;
  return v;
}

AVS_Value Double(double value) {
  AVS_Value v = Value('d');
  v.d.double_pt = value;
  return v;
}

AVS_Value Long(int64_t value) {
  AVS_Value v = Value('l');
  v.d.longlong = value;
  return v;
}

TEST(CArgumentReaders, FloatsOfEveryTypeTheHostMaySend) {
  const struct {
    const char* what;
    AVS_Value value;
    double expected;
  } cases[] = {
      {"absent: the default widened", avs_void, 0.14000000059604645},
      {"32-bit float, widened", avs_new_value_float(0.14f), 0.14000000059604645},
      {"int", avs_new_value_int(3), 3.0},
      {"double, as it is", Double(0.14), 0.14},
      {"64-bit int", Long(5000000000), 5e9},
      {"not a number at all", avs_new_value_string("0.5"), 0.14000000059604645},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plugin::c_api::ReadFloat(c.value, 0.14f), c.expected) << c.what;
  }
}

TEST(CArgumentReaders, IntsAndStrings) {
  EXPECT_EQ(plugin::c_api::ReadInt(avs_void, 153), 153);
  EXPECT_EQ(plugin::c_api::ReadInt(avs_new_value_int(-10), 153), -10);
  // The low 32 bits, as the host converts a 64-bit int for the C++ build.
  EXPECT_EQ(plugin::c_api::ReadInt(Long(5000000007), 153), 705032711);
  EXPECT_EQ(plugin::c_api::ReadInt(avs_new_value_float(2.5f), 153), 153);
  const char text[] = "median";
  EXPECT_EQ(plugin::c_api::ReadString(avs_new_value_string(text), "max"), text);
  EXPECT_STREQ(plugin::c_api::ReadString(avs_void, "max"), "max");
  EXPECT_STREQ(plugin::c_api::ReadString(avs_new_value_error(text), "max"), "max");
}

auto Fields(const FilterSettings& s) {
  return std::make_tuple(s.measure_mode, s.min, s.max, s.dynamicity, s.scene, s.start, s.end,
                         s.start_angle, s.end_angle);
}

// Two script functions with Levelwise's signature: one reads its arguments
// as the C++ build does, the other as the C build does.
AVSValue __cdecl ReadAsCpp(AVSValue args, void* settings, IScriptEnvironment*) {
  *static_cast<FilterSettings*>(settings) = plugin::ReadFilterSettings(args);
  return AVSValue();
}

AVS_Value AVSC_CC ReadAsC(AVS_ScriptEnvironment*, AVS_Value args, void* settings) {
  *static_cast<FilterSettings*>(settings) = plugin::c_api::ReadFilterSettings(args);
  return avs_void;
}

// What each build reads from one script call; the C function registered as
// through avisynth_c_plugin_init2 (`wide_values`) or avisynth_c_plugin_init.
// The host version must be set before the arguments are made: it decides how
// a float literal is held.
std::pair<FilterSettings, FilterSettings> ReadByBoth(bool wide_values,
                                                     const std::vector<NamedArgument>& named) {
  embedded_host::ScriptEnvironment env;
  FilterSettings cpp;
  FilterSettings c;
  env.AddFunction("ReadCpp", correction::kScriptSignature, ReadAsCpp, &cpp);
  const embedded_host::CEntryEnvironment entry(env, wide_values);
  EXPECT_EQ(avs_add_function(entry.get(), "ReadC", correction::kScriptSignature, ReadAsC, &c), 0);
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 4, 2);
  const PClip clip = MakeSource(vi, {RandomFrame(vi, 1)}).clip;
  env.Call("ReadCpp", {AVSValue(clip)}, named);
  env.Call("ReadC", {AVSValue(clip)}, named);
  return {cpp, c};
}

struct ArgumentsCase {
  const char* name;
  std::vector<NamedArgument> named;
};

std::vector<ArgumentsCase> ArgumentSets() {
  return {
      {"none", {}},
      {"every argument, unchecked values",
       {{"p", AVSValue("median")},
        {"min", AVSValue(-10)},
        {"max", AVSValue(300)},
        {"dynamicity", AVSValue(500)},
        {"scene", AVSValue(0)},
        {"start", AVSValue(-7)},
        {"end", AVSValue(1000)},
        {"start_angle", AVSValue(0.14)},
        {"end_angle", AVSValue(0.02)}}},
      {"ints for the angles", {{"start_angle", AVSValue(1)}, {"end_angle", AVSValue(-2)}}},
      {"keyword in capitals", {{"p", AVSValue("AVERAGE")}}},
      {"unknown keyword", {{"p", AVSValue("avg")}}},
  };
}

// The entry each host calls: an interface-10 host avisynth_c_plugin_init, an
// interface-12 one avisynth_c_plugin_init2.
TEST(BothBuilds, ReadTheSameSettingsInHostsOfEitherVersion) {
  const struct {
    int version;
    bool wide_values;
  } hosts[] = {{10, false}, {12, true}};
  for (const auto& host : hosts) {
    const embedded_host::InterfaceVersionScope host_version(host.version);
    for (const ArgumentsCase& arguments : ArgumentSets()) {
      const auto [cpp, c] = ReadByBoth(host.wide_values, arguments.named);
      EXPECT_EQ(Fields(c), Fields(cpp)) << "interface " << host.version << ", " << arguments.name;
    }
  }
}

// Why the C build exports avisynth_c_plugin_init2: through the old entry an
// interface-12 host narrows a double before the plug-in sees it.
TEST(BothBuilds, ThroughTheOldEntryAnInterface12HostNarrowsDoubles) {
  const embedded_host::InterfaceVersionScope host_version(12);
  const auto [cpp, c] = ReadByBoth(false, {{"start_angle", AVSValue(0.14)}});
  EXPECT_EQ(cpp.start_angle, 0.14);
  EXPECT_EQ(c.start_angle, 0.14000000059604645);
}

}  // namespace
