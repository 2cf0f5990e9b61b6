// Where the plug-in library is: --plugin when given, else the installed
// layout beside the executable (<prefix>/bin/tonewright and
// <prefix>/lib/avisynth/<library>), else the build tree's copy.
#ifndef LEVELWISE_TONEWRIGHT_PLUGIN_LOCATION_H
#define LEVELWISE_TONEWRIGHT_PLUGIN_LOCATION_H

#include <optional>
#include <string>

// Throws ToolError listing the places looked at when none holds the library.
std::string LocatePlugin(const std::optional<std::string>& given);

#endif
