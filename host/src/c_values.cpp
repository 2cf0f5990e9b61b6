// C values: a clip value holds one reference to its clip, an array one copy
// of each element, as the C++ interface's AVSValue does.
#include "c_objects.h"
#include "host_access.h"

namespace embedded_host::c_functions {

void AVSC_CC avs_set_to_clip(AVS_Value* v, AVS_Clip* c) {
  IClip* clip = static_cast<IClip*>((void*)c->clip);
  HostClipAccess::AddRef(clip);
  *v = avs_void;
  v->type = 'c';
  v->d.clip = clip;
}

void AVSC_CC avs_copy_value(AVS_Value* dest, AVS_Value src) {
  *dest = src;
  if (src.type == 'c') HostClipAccess::AddRef(static_cast<IClip*>(src.d.clip));
  if (src.type != 'a' || src.array_size <= 0) return;
  auto* elements = new AVS_Value[static_cast<size_t>(src.array_size)];
  for (short i = 0; i < src.array_size; ++i)
    avs_copy_value(&elements[i], src.d.array[i]);
  dest->d.array = elements;
}

void AVSC_CC avs_release_value(AVS_Value v) {
  if (v.type == 'c') HostClipAccess::Release(static_cast<IClip*>(v.d.clip));
  if (v.type != 'a' || v.array_size <= 0) return;
  for (short i = 0; i < v.array_size; ++i)
    avs_release_value(v.d.array[i]);
  delete[] v.d.array;
}

}  // namespace embedded_host::c_functions
