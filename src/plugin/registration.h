// What the library tells a host, the same through every plug-in interface:
// the script function's name and signature, the description the entry point
// returns, and the one error the filter raises itself.
#ifndef LEVELWISE_PLUGIN_REGISTRATION_H
#define LEVELWISE_PLUGIN_REGISTRATION_H

namespace plugin {

inline constexpr char kFunctionName[] = "Levelwise";
inline constexpr char kSignature[] =
    "c[p]s[min]i[max]i[dynamicity]i[scene]i[start]i[end]i[start_angle]f[end_angle]f";
inline constexpr char kDescription[] = "Tonewright";
inline constexpr char kColourFormatError[] = "Levelwise: input colorspace must be RGB32 or YV12.";

}  // namespace plugin

#endif
