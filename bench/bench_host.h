// The built plug-in file, loaded once into one embedded host, as a host
// would load it.
#ifndef LEVELWISE_BENCH_BENCH_HOST_H
#define LEVELWISE_BENCH_BENCH_HOST_H

#include "embedded_host/plugin_library.h"
#include "embedded_host/script_environment.h"

struct BenchHost {
  embedded_host::ScriptEnvironment env;
  embedded_host::PluginLibrary library{LEVELWISE_PLUGIN_PATH};
  const char* description = library.Initialise(env);
};

// Made on first use. Anything holding clips of the plug-in must be made after
// it, so that it is gone before the library is unloaded.
BenchHost& Host();

#endif
