// Where the C build finds its host's functions: in whichever loaded module
// defines them, also a host library its program opened privately (as an
// application loading the host with RTLD_LOCAL does); and what it does in a
// host that lacks one: the load still succeeds, and the script gets one line
// naming the function instead of a crash. Each host here is the C module,
// opened by this program itself, which links no host module.
#include <gtest/gtest.h>

#include <string>

#include "embedded_host/c_interface.h"
#include "embedded_host/plugin_library.h"
#include "embedded_host/script_environment.h"
#include "end_to_end/reference_filter.h"
#include "host_modules.h"
#include "support/test_clips.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// Found by argument-dependent lookup: HostModule is declared globally.
static void PrintTo(const HostModule& module, std::ostream* os) {
  *os << module.name;
}

namespace {

using embedded_host::ScriptEnvironment;

#ifdef _WIN32
void* OpenPrivately(const char* path) {
  return LoadLibraryA(path);
}
void* Symbol(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
void Close(void* module) {
  FreeLibrary(static_cast<HMODULE>(module));
}
#else
void* OpenPrivately(const char* path) {
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}
void* Symbol(void* module, const char* name) {
  return dlsym(module, name);
}
void Close(void* module) {
  dlclose(module);
}
#endif

// The C module's table goes nowhere: a host whose functions nobody exports.
void AttachNowhere(const embedded_host::CFunctionTable*) {}

class HostLookup : public testing::TestWithParam<HostModule> {
 protected:
  void SetUp() override {
    if (!GetParam().path) {
      embedded_host::ConnectCModule(AttachNowhere);
      return;
    }
    module_ = OpenPrivately(GetParam().path);
    ASSERT_NE(module_, nullptr) << GetParam().path;
    void* attach = Symbol(module_, embedded_host::kCModuleAttachName);
    ASSERT_NE(attach, nullptr);
    embedded_host::ConnectCModule(reinterpret_cast<embedded_host::CModuleAttach>(attach));
  }
  void TearDown() override {
    if (module_) Close(module_);
  }

 private:
  void* module_ = nullptr;
};

// A complete host serves the filter, found however privately it was opened.
void ExpectTheFilterWorks(ScriptEnvironment& env) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_YV12, 24, 6);
  const embedded_host::FramePlanes frame = RandomFrame(vi, 9);
  const PClip filter = env.Call("Levelwise", {AVSValue(MakeSource(vi, {frame}).clip)}).AsClip();
  ReferenceFilter reference({}, false, vi.width, vi.height);
  EXPECT_EQ(ReadPlanes(filter->GetFrame(0, &env), vi), reference.Process(frame));
}

TEST_P(HostLookup, AMissingFunctionIsNamedInOneLine) {
  const char* missing = GetParam().missing;
  ScriptEnvironment env;
  embedded_host::PluginLibrary library(LEVELWISE_C_PLUGIN_PATH);
  const std::string description = library.Initialise(env);
  if (!missing) {
    EXPECT_EQ(description, "Tonewright");
    ExpectTheFilterWorks(env);
    return;
  }
  const auto names_it = [&](const std::string& line) {
    EXPECT_EQ(line.rfind("Levelwise: ", 0), 0u) << line;
    EXPECT_NE(line.find(missing), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  };
  names_it(description);
  if (std::string(missing) == "avs_add_function") {
    EXPECT_TRUE(env.Functions().empty()) << "nothing can be registered without it";
    return;
  }
  // The load succeeded; a script using the filter is told why it cannot run.
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_YV12, 8, 2);
  try {
    env.Call("Levelwise", {AVSValue(MakeSource(vi, {RandomFrame(vi, 1)}).clip)});
    ADD_FAILURE() << "Levelwise ran without " << missing;
  } catch (const AvisynthError& error) {
    names_it(error.msg);
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostLookup, testing::ValuesIn(kHostModules),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
