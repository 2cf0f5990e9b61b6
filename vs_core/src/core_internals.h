// What the parts of the core share: the function table, fatal errors and
// logging, formats, frames, requests and plug-ins. Each part fills its own
// members of the table.
#ifndef LEVELWISE_VS_CORE_CORE_INTERNALS_H
#define LEVELWISE_VS_CORE_CORE_INTERNALS_H

#include <string>

#include "objects.h"

namespace vs_core {

// The API-4.0 table every caller receives.
const VSAPI* Api();

void FillMapFunctions(VSAPI& api);
void FillFrameFunctions(VSAPI& api);
void FillFilterFunctions(VSAPI& api);
void FillRequestFunctions(VSAPI& api);
void FillPluginFunctions(VSAPI& api);
void FillFunctionFunctions(VSAPI& api);
void FillCoreFunctions(VSAPI& api);

// A misuse a real core answers by ending the process: the message goes to
// every log handler as mtFatal and to stderr, then the process aborts.
[[noreturn]] void Fatal(VSCore* core, const std::string& message);
void Log(VSCore* core, int type, const std::string& message);

// Fills `format` when the description names a valid format.
bool QueryFormat(VSVideoFormat* format, int color_family, int sample_type, int bits,
                 int subsampling_w, int subsampling_h);
uint32_t FormatId(const VSVideoFormat& format);
bool SameFormat(const VSVideoFormat& a, const VSVideoFormat& b);

// Host requests and the workers that serve them.
void StartHostRequest(VSNode* node, int n, VSFrameDoneCallback callback, void* user_data);
void StopWorkers(VSCore* core);
void SetWorkerCount(VSCore* core, int threads);

// The built-in std plug-in, with LoadPlugin; and the unloading of every
// plug-in when the core goes.
void AddStdPlugin(VSCore* core);
void UnloadPlugins(VSCore* core);

// Keys of values a map may hold.
bool ValidKey(const char* key);

}  // namespace vs_core

#endif
