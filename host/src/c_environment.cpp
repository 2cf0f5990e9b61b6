// The C interface's environment functions (registration, errors, saved
// strings), the calling of registered C functions, and the table handed to
// the C module.
#include <atomic>
#include <cstring>
#include <exception>
#include <vector>

#include "c_objects.h"
#include "embedded_host/c_interface.h"
#include "embedded_host/script_environment.h"
#include "host_access.h"

namespace embedded_host {
namespace {

// Set per thread by CallingEnvironmentScope while a C filter serves a request; null when none is
// running on this thread, so requests on other threads never see each other's environment.
thread_local IScriptEnvironment* calling_environment = nullptr;

std::atomic<bool> c_module_connected{false};

// The argument as the function's entry point was promised: a plug-in that
// is not 64-bit aware gets 'd' and 'l' narrowed to 'f' and 'i'.
AVS_Value ToCArgument(const AVSValue& value, bool wide_values) {
  // The byte copy below is sound only while both records have the same size; a mismatch stops the
  // build.
  static_assert(sizeof(AVS_Value) == sizeof(AVSValue));
  AVS_Value c;
  std::memcpy(&c, &value, sizeof c);
  if (wide_values) return c;
  // The whole 64-bit union is cleared before the float is stored, so no bytes of the double are
  // left behind.
  if (c.type == 'd') {
    c.type = 'f';
    const float narrowed = NarrowToFloat(c.d.double_pt);
    c.d.longlong = 0;
    c.d.floating_pt = narrowed;
  } else if (c.type == 'l') {
    // Only the int-sized result of the cast is kept, so a 64-bit value outside int's range does
    // not survive.
    c.type = 'i';
    c.d.integer = static_cast<int>(c.d.longlong);
  }
  return c;
}

AVSValue TakeCResult(const AVS_Value& result, ScriptEnvironment& env) {
  switch (result.type) {
    // The AVSValue takes its own reference, then the plug-in's is dropped, so exactly one
    // reference moves over.
    case 'c': {
      AVSValue value(static_cast<IClip*>(result.d.clip));
      c_functions::avs_release_value(result);
      return value;
    }
    case 'e':
      // ThrowError throws, so the break is not reached.
      env.ThrowError("%s",
                     result.d.string ? result.d.string : "(a C function's error without text)");
      break;
    case 'v':
      return AVSValue();
    case 'b':
      return AVSValue(result.d.boolean != 0);
    case 'i':
      return AVSValue(result.d.integer);
    case 'f':
      return AVSValue(result.d.floating_pt);
    case 'd':
      return AVSValue(result.d.double_pt);
    case 's':
      return AVSValue(result.d.string);
  }
  // An array result and any unknown type end here; the value is released first, so the elements of
  // an array are not leaked.
  c_functions::avs_release_value(result);
  env.ThrowError(
      "a C function returned a value of type '%c', which the embedded host does not take",
      result.type);
  return AVSValue();
}

}  // namespace

AVSValue CallCFunction(const CFunction& function, const AVSValue& args, ScriptEnvironment& env) {
  // The handle lives on the stack for this one call. The array points into `elements`, so neither
  // may outlive it. Elements are byte copies that borrow clip references from `args`. More than
  // 32767 arguments would not fit the short count.
  AVS_ScriptEnvironment handle{&env, function.wide_values, {}};
  std::vector<AVS_Value> elements;
  for (int i = 0; i < args.ArraySize(); ++i)
    elements.push_back(ToCArgument(args[i], function.wide_values));
  AVS_Value array = avs_void;
  array.type = 'a';
  array.array_size = static_cast<short>(elements.size());
  array.d.array = elements.data();
  return TakeCResult(function.apply(&handle, array, function.user_data), env);
}

IScriptEnvironment* CallingEnvironment(ScriptEnvironment* owner) {
  return calling_environment ? calling_environment : owner;
}

// The previous value is kept so that a nested scope restores the outer environment on exit.
CallingEnvironmentScope::CallingEnvironmentScope(IScriptEnvironment* env)
    : previous_(calling_environment) {
  calling_environment = env;
}

CallingEnvironmentScope::~CallingEnvironmentScope() {
  calling_environment = previous_;
}

CEntryEnvironment::CEntryEnvironment(ScriptEnvironment& env, bool wide_values)
    : handle_(new AVS_ScriptEnvironment{&env, wide_values, {}}) {}

CEntryEnvironment::~CEntryEnvironment() = default;

namespace c_functions {

int AVSC_CC avs_add_function(AVS_ScriptEnvironment* env, const char* name, const char* params,
                             AVS_ApplyFunc apply, void* user_data) {
  try {
    // Cleared first so a stale message does not outlive a success; the result is 0 on success and
    // -1 with the text in `error` otherwise.
    env->error.clear();
    const CFunction function{apply, user_data, env->wide_values};
    if (env->owner->AddCFunction(name, params, function)) return 0;
    env->error = std::string(name) + " has an invalid parameter string (bug in filter)";
  } catch (const std::exception& error) {
    env->error = error.what();
  }
  return -1;
}

const char* AVSC_CC avs_get_error(AVS_ScriptEnvironment* env) {
  return env->error.empty() ? nullptr : env->error.c_str();
}

char* AVSC_CC avs_save_string(AVS_ScriptEnvironment* env, const char* s, int length) {
  try {
    return env->owner->SaveString(s, length);
  } catch (const std::exception& error) {
    env->error = error.what();
    return nullptr;
  }
}

}  // namespace c_functions

void ConnectCModule(CModuleAttach attach) {
  // Static, so the pointer handed to `attach` stays valid after this returns.
  static constexpr CFunctionTable kTable = {
#define EMBEDDED_HOST_C_TABLE_ENTRY(name) &c_functions::name,
      EMBEDDED_HOST_C_FUNCTIONS(EMBEDDED_HOST_C_TABLE_ENTRY)
#undef EMBEDDED_HOST_C_TABLE_ENTRY
  };
  attach(&kTable);
  // Set only after `attach`, so CModuleConnected reports true only once the module holds the
  // table.
  c_module_connected = true;
}

bool CModuleConnected() {
  return c_module_connected.load();
}

}  // namespace embedded_host
