// What the tool says about itself: the --help text (the tool's own options,
// then the filter's parameters as the plug-in registered them, with defaults
// and meanings where the tool knows them), the usage, and --version. Help and
// version also answer when no plug-in could be loaded, and then say why.
#ifndef LEVELWISE_TONEWRIGHT_COMMAND_HELP_TEXT_H
#define LEVELWISE_TONEWRIGHT_COMMAND_HELP_TEXT_H

#include <string>

#include "embedded_host/script_environment.h"

namespace tonewright {

std::string HelpText(const embedded_host::RegisteredFunction& function);
// `problem` is why no plug-in was loaded, which names the places looked at.
std::string HelpTextWithoutPlugin(const std::string& problem);
// The usage and the tool's own options, for a run that was given nothing to
// do.
std::string UsageText();

std::string VersionText(const std::string& plugin_path, const char* description);
std::string VersionTextWithoutPlugin(const std::string& problem);

}  // namespace tonewright

#endif
