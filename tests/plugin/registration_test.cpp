/*
 * Loads the C++ plug-in library through PluginLibrary and checks what it registers with a
 * ScriptEnvironment: exactly one function, Levelwise, with its parameter string, null user data
 * and the description "Tonewright". One loaded library can register into several environments. A
 * missing file makes the PluginLibrary constructor throw std::runtime_error with the path in its
 * text.
 */
#include <gtest/gtest.h>

#include "embedded_host/plugin_library.h"
#include "embedded_host/script_environment.h"

namespace {

// A library file that cannot exist, named as this system names plug-ins.
#ifdef _WIN32
constexpr char kMissingLibrary[] = "C:\\nonexistent\\Nothing.dll";
#else
constexpr char kMissingLibrary[] = "/nonexistent/libNothing.so";
#endif

TEST(Registration, LoadingRegistersLevelwiseAlone) {
  embedded_host::ScriptEnvironment env;
  embedded_host::PluginLibrary library(LEVELWISE_PLUGIN_PATH);
  const char* description = library.Initialise(env);

  EXPECT_STREQ(description, "Tonewright");
  ASSERT_EQ(env.Functions().size(), 1u);
  const embedded_host::RegisteredFunction& function = env.Functions()[0];
  EXPECT_EQ(function.name, "Levelwise");
  // The clip c comes first, then the nine optional arguments, each a bracketed name and a type
  // letter (s string, i int, f float), in the same positions 1 to 9 that ReadFilterSettings reads.
  EXPECT_EQ(function.params,
            "c[p]s[min]i[max]i[dynamicity]i[scene]i[start]i[end]i[start_angle]f[end_angle]f");
  EXPECT_EQ(function.user_data, nullptr);
}

TEST(Registration, EachEnvironmentThatLoadsThePluginGetsTheFunction) {
  embedded_host::PluginLibrary library(LEVELWISE_PLUGIN_PATH);
  embedded_host::ScriptEnvironment first;
  embedded_host::ScriptEnvironment second;
  library.Initialise(first);
  library.Initialise(second);
  EXPECT_EQ(first.Functions().size(), 1u);
  EXPECT_EQ(second.Functions().size(), 1u);
}

TEST(Registration, MissingLibraryIsReportedByName) {
  try {
    embedded_host::PluginLibrary library(kMissingLibrary);
    FAIL() << "loading a missing file succeeded";
  } catch (const std::runtime_error& error) {
    // Only the path's presence in the text is checked, so the platform's own wording of the error
    // may vary around it.
    EXPECT_NE(std::string(error.what()).find(kMissingLibrary), std::string::npos);
  }
}

}  // namespace
