/*
 * Makes one Levelwise filter per call, returned as a clip value.
 */
#include "plugin/create_levelwise.h"

#include "plugin/levelwise_filter.h"

AVSValue __cdecl CreateLevelwise(AVSValue args, void*, IScriptEnvironment* env) {
  IClip* filter = new Levelwise(args[0].AsClip(), args, env);
  return AVSValue(filter);
}
