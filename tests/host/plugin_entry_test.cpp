// Which entry point the embedded host calls, as a real host chooses: the C++
// one whenever a library has it; otherwise avisynth_c_plugin_init2 in an
// interface-12 host, which an interface-10 host does not know, and
// avisynth_c_plugin_init.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "embedded_host/interface_version.h"
#include "embedded_host/plugin_library.h"
#include "embedded_host/script_environment.h"

namespace {

using embedded_host::PluginEntry;

struct EntryCase {
  const char* library;  // its entries
  const char* path;
  int version;
  const char* called;  // null: the host calls none
};

TEST(PluginEntry, TheHostCallsTheEntryItsVersionPrefers) {
  const EntryCase cases[] = {
      {"all three", PROBE_ALL_ENTRIES, 10, "AvisynthPluginInit3"},
      {"all three", PROBE_ALL_ENTRIES, 12, "AvisynthPluginInit3"},
      {"both C entries", PROBE_C_ENTRIES, 10, "avisynth_c_plugin_init"},
      {"both C entries", PROBE_C_ENTRIES, 12, "avisynth_c_plugin_init2"},
      {"the old C entry", PROBE_OLD_C_ENTRY, 10, "avisynth_c_plugin_init"},
      {"the old C entry", PROBE_OLD_C_ENTRY, 12, "avisynth_c_plugin_init"},
      {"the new C entry", PROBE_NEW_C_ENTRY, 10, nullptr},
      {"the new C entry", PROBE_NEW_C_ENTRY, 12, "avisynth_c_plugin_init2"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::string(c.library) + ", interface " + std::to_string(c.version));
    const embedded_host::InterfaceVersionScope host_version(c.version);
    embedded_host::PluginLibrary library(c.path);
    embedded_host::ScriptEnvironment env;
    if (c.called) {
      EXPECT_STREQ(library.Initialise(env), c.called);
    } else {
      EXPECT_THROW(library.Initialise(env), std::runtime_error);
    }
  }
}

TEST(PluginEntry, ALibraryWithoutEntriesIsRefusedByName) {
  try {
    embedded_host::PluginLibrary library(PROBE_NO_ENTRY);
    FAIL() << "a library without entry points was loaded";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(PROBE_NO_ENTRY), std::string::npos);
  }
}

}  // namespace
