// The library's entry point: configures the plug-in for API 4.0, which every
// core since R55 loads, and registers levelwise.Levelwise.
#include "VapourSynth4.h"
#include "plugin/vapoursynth/levelwise_vs.h"

namespace {

constexpr char kIdentifier[] = "com.levelwise.levelwise";
constexpr char kNamespace[] = "levelwise";
constexpr char kFullName[] = "Levelwise brightness-range correction";
constexpr int kApi40 = VS_MAKE_VERSION(4, 0);

}  // namespace

VS_EXTERNAL_API(void) VapourSynthPluginInit2(VSPlugin* plugin, const VSPLUGINAPI* vspapi) {
  vspapi->configPlugin(kIdentifier, kNamespace, kFullName,
                       VS_MAKE_VERSION(LEVELWISE_VERSION_MAJOR, LEVELWISE_VERSION_MINOR), kApi40, 0,
                       plugin);
  vspapi->registerFunction(plugin::vs::kFunctionName, plugin::vs::kArguments, "clip:vnode;",
                           plugin::vs::CreateLevelwise, nullptr, plugin);
}
