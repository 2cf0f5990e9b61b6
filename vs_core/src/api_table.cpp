// The API-4.0 function table, assembled from the parts of the core, and the
// export through which a host program asks for it.
#include "core_internals.h"

namespace vs_core {

namespace {

VSAPI MakeTable() {
  VSAPI api{};
  FillFilterFunctions(api);
  FillFrameFunctions(api);
  FillRequestFunctions(api);
  FillFunctionFunctions(api);
  FillMapFunctions(api);
  FillPluginFunctions(api);
  FillCoreFunctions(api);
  return api;
}

}  // namespace

const VSAPI* Api() {
  static const VSAPI table = MakeTable();
  return &table;
}

}  // namespace vs_core

// The core serves API 4.0 only: a caller asking for a later minor version,
// or another major one, gets nothing.
const VSAPI* getVapourSynthAPI(int version) noexcept {
  const int major = version >= 0x10000 ? version >> 16 : version;
  const int minor = version >= 0x10000 ? version & 0xFFFF : 0;
  if (major != 4 || minor > 0) return nullptr;
  return vs_core::Api();
}
