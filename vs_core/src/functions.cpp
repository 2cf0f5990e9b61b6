// Function objects: a callback with its data, reference counted, freed
// with its free callback when the last reference goes.
#include "core_internals.h"

namespace vs_core {

namespace {

// The new object starts with one reference, owned by the caller, which freeFunction or a consuming
// map setter later gives back.
VSFunction* CreateFunction(VSPublicFunction function, void* user_data, VSFreeFunctionData free,
                           VSCore* core) noexcept {
  return new VSFunction{core, function, user_data, free};
}

void FreeFunction(VSFunction* function) noexcept {
  // A null function is ignored here; ReleaseFunction itself dereferences its argument without
  // checking.
  if (function) ReleaseFunction(function);
}

VSFunction* AddFunctionRef(VSFunction* function) noexcept {
  return AddFunctionReference(function);
}

void CallFunction(VSFunction* function, const VSMap* in, VSMap* out) noexcept {
  // The callback receives the core stored at creation and the shared API table, not anything from
  // the caller.
  function->function(in, out, function->user_data, function->core, Api());
}

}  // namespace

VSFunction* AddFunctionReference(VSFunction* function) {
  // The caller already holds a reference, so the count cannot reach zero while this increment is
  // made.
  function->references.fetch_add(1, std::memory_order_relaxed);
  return function;
}

void ReleaseFunction(VSFunction* function) {
  // fetch_sub returns the count before the decrement, so only the caller that takes it from 1 to 0
  // goes on to free; acq_rel makes every earlier use visible before that happens.
  if (function->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  // The free callback sees only user_data and runs before the object itself is deleted.
  if (function->free) function->free(function->user_data);
  delete function;
}

void FillFunctionFunctions(VSAPI& api) {
  api.createFunction = CreateFunction;
  api.freeFunction = FreeFunction;
  api.addFunctionRef = AddFunctionRef;
  api.callFunction = CallFunction;
}

}  // namespace vs_core
