// What the library tells a host, the same through every plug-in interface:
// the script function's name (its signature is correction::kScriptSignature,
// beside the reading of its arguments), the description the entry point
// returns, and the one error the filter raises itself.
#ifndef LEVELWISE_PLUGIN_REGISTRATION_H
#define LEVELWISE_PLUGIN_REGISTRATION_H

namespace plugin {

inline constexpr char kFunctionName[] = "Levelwise";
inline constexpr char kDescription[] = "Tonewright";
inline constexpr char kColourFormatError[] = "Levelwise: input colorspace must be RGB32 or YV12.";

}  // namespace plugin

#endif
