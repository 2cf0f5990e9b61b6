// The filter's settings from the arguments the tool bound through the
// registered signature, read as the host hands them to the plug-in: the
// settings the plug-in is given, for the correction the tool runs itself.
#ifndef LEVELWISE_TONEWRIGHT_SHARED_BOUND_SETTINGS_H
#define LEVELWISE_TONEWRIGHT_SHARED_BOUND_SETTINGS_H

#include <vector>

#include "correction/filter_settings.h"
#include "embedded_host/script_environment.h"

namespace tonewright {

// `function` registers the signature the correction code reads
// (correction::kScriptSignature).
correction::FilterSettings BoundSettings(const embedded_host::RegisteredFunction& function,
                                         const std::vector<embedded_host::NamedArgument>& named);

}  // namespace tonewright

#endif
