#ifndef LEVELWISE_PLUGIN_CREATE_LEVELWISE_H
#define LEVELWISE_PLUGIN_CREATE_LEVELWISE_H

#include "avisynth.h"

// The creation function of the script function Levelwise: one filter object
// per script call, handed to the host as a clip value.
AVSValue __cdecl CreateLevelwise(AVSValue args, void* user_data, IScriptEnvironment* env);

#endif
