// The --help text: the tool's own options, then the filter's parameters as the
// plug-in registered them, with defaults and meanings where the tool knows
// them.
#ifndef LEVELWISE_TONEWRIGHT_HELP_TEXT_H
#define LEVELWISE_TONEWRIGHT_HELP_TEXT_H

#include <string>

#include "embedded_host/script_environment.h"

namespace tonewright {

std::string HelpText(const embedded_host::RegisteredFunction& function);

}  // namespace tonewright

#endif
