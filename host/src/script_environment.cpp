/*
 * The script environment handed to plug-ins. It copies strings and formatted messages into its own
 * store, and registers C++ and C functions with parsed signatures. It calls them by name, binding
 * positional and named arguments against those signatures, and makes new frames filled with a
 * canary byte. Operations it does not serve throw an error naming them.
 */
#include "embedded_host/script_environment.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "c_objects.h"
#include "embedded_host/frames.h"
#include "host_access.h"
#include "script_names/ascii_case.h"

namespace embedded_host {
namespace {

// Measures first with a copy of args, because a va_list can be walked only once; the second
// vsnprintf then uses the original. A negative length signals a format error and returns the raw
// format text.
std::string FormatMessage(const char* fmt, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  if (length < 0) return fmt;
  // One byte more for the terminator vsnprintf writes, cut off again by resize. For "%d" with 42,
  // length is 2, the string starts at 3 bytes and ends at 2.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), fmt, args);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

char* ScriptEnvironment::SaveString(const char* s, int length) {
  // A negative length means s is null-terminated. Otherwise exactly `length` bytes are copied,
  // embedded zeros included.
  const std::string_view text = length < 0 ? std::string_view(s) : std::string_view(s, length);
  std::lock_guard<std::mutex> lock(strings_mutex_);
  return strings_.emplace_back(text).data();
}

char* ScriptEnvironment::Sprintf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  char* text = VSprintf(fmt, args);
  va_end(args);
  return text;
}

char* ScriptEnvironment::VSprintf(const char* fmt, va_list val) {
  const std::string text = FormatMessage(fmt, val);
  return SaveString(text.c_str(), static_cast<int>(text.size()));
}

void ScriptEnvironment::ThrowError(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // The message is saved in the environment before throwing, so the char pointer the error carries
  // still points at stored text after this function returns.
  const char* text = VSprintf(fmt, args);
  va_end(args);
  throw AvisynthError(text);
}

void ScriptEnvironment::AddFunction(const char* name, const char* params, ApplyFunc apply,
                                    void* user_data) {
  auto parameters = ParseSignature(params);
  // A malformed signature throws on this C++ path, while AddCFunction reports it by returning
  // false.
  if (!parameters) ThrowError("%s: malformed parameter signature \"%s\"", name, params);
  // Functions are appended, so for a name registered twice FindFunction returns the earlier one.
  functions_.push_back({name, params, std::move(*parameters), apply, user_data, nullptr});
}

bool ScriptEnvironment::AddCFunction(const char* name, const char* params,
                                     const CFunction& function) {
  auto parameters = ParseSignature(params);
  if (!parameters) return false;
  functions_.push_back({name, params, std::move(*parameters), nullptr, function.user_data,
                        std::make_shared<const CFunction>(function)});
  return true;
}

bool ScriptEnvironment::FunctionExists(const char* name) {
  return FindFunction(name) != nullptr;
}

// The script form of a call: `args` holds the arguments in order, and
// `arg_names`, when given, a name or null for each of them.
AVSValue ScriptEnvironment::Invoke(const char* name, const AVSValue args,
                                   const char* const* arg_names) {
  // NotFound is thrown before any argument is examined, so an unknown name is told apart from a
  // binding error.
  if (!FindFunction(name)) throw NotFound();
  std::vector<AVSValue> positional;
  std::vector<NamedArgument> named;
  for (int i = 0; i < args.ArraySize(); ++i) {
    // A null name marks a positional argument. Positional and named ones may be interleaved, and
    // positional ones keep their relative order.
    if (arg_names && arg_names[i]) {
      named.push_back({arg_names[i], args[i]});
    } else {
      positional.push_back(args[i]);
    }
  }
  return Call(name, positional, named);
}

PVideoFrame ScriptEnvironment::NewVideoFrame(const VideoInfo& vi, int align) {
  // A non-empty refusal makes every new-frame request fail with that text, before the allocation
  // count moves.
  if (!new_frame_refusal_.empty()) ThrowError("%s", new_frame_refusal_.c_str());
  ++frames_allocated_;
  FrameLayout layout;
  layout.align = align;
  // Frames are filled with canary_, so bytes a filter never writes keep a recognisable value.
  return MakeFrame(vi, layout, canary_);
}

void ScriptEnvironment::BitBlt(BYTE* dstp, int dst_pitch, const BYTE* srcp, int src_pitch,
                               int row_size, int height) {
  if (row_size <= 0) return;
  // y is ptrdiff_t so that y times a pitch is computed at that width. A negative pitch walks
  // upward.
  for (ptrdiff_t y = 0; y < height; ++y) {
    std::memcpy(dstp + y * dst_pitch, srcp + y * src_pitch, static_cast<size_t>(row_size));
  }
}

void ScriptEnvironment::CheckVersion(int version) {
  if (version > AVISYNTH_INTERFACE_VERSION) {
    ThrowError("plug-in needs interface version %d; the embedded host has %d", version,
               static_cast<int>(AVISYNTH_INTERFACE_VERSION));
  }
}

const AVS_Linkage* ScriptEnvironment::GetAVSLinkage() {
  return Linkage();
}

void ScriptEnvironment::Unsupported(const char* operation) {
  // Unsupported always throws, so none of the stubs below reaches the end of its body.
  throw AvisynthError(Sprintf("%s is not supported by the embedded host", operation));
}

int ScriptEnvironment::GetCPUFlags() {
  Unsupported("GetCPUFlags");
}
AVSValue ScriptEnvironment::GetVar(const char*) {
  Unsupported("GetVar");
}
bool ScriptEnvironment::SetVar(const char*, const AVSValue&) {
  Unsupported("SetVar");
}
bool ScriptEnvironment::SetGlobalVar(const char*, const AVSValue&) {
  Unsupported("SetGlobalVar");
}
void ScriptEnvironment::PushContext(int) {
  Unsupported("PushContext");
}
void ScriptEnvironment::PopContext() {
  Unsupported("PopContext");
}
bool ScriptEnvironment::MakeWritable(PVideoFrame*) {
  Unsupported("MakeWritable");
}
void ScriptEnvironment::AtExit(ShutdownFunc, void*) {
  Unsupported("AtExit");
}
PVideoFrame ScriptEnvironment::Subframe(PVideoFrame, int, int, int, int) {
  Unsupported("Subframe");
}
int ScriptEnvironment::SetMemoryMax(int) {
  Unsupported("SetMemoryMax");
}
int ScriptEnvironment::SetWorkingDir(const char*) {
  Unsupported("SetWorkingDir");
}
void* ScriptEnvironment::ManageCache(int, void*) {
  Unsupported("ManageCache");
}
bool ScriptEnvironment::PlanarChromaAlignment(PlanarChromaAlignmentMode) {
  Unsupported("PlanarChromaAlignment");
}
PVideoFrame ScriptEnvironment::SubframePlanar(PVideoFrame, int, int, int, int, int, int, int) {
  Unsupported("SubframePlanar");
}
void ScriptEnvironment::DeleteScriptEnvironment() {
  Unsupported("DeleteScriptEnvironment");
}
void ScriptEnvironment::ApplyMessage(PVideoFrame*, const VideoInfo&, const char*, int, int, int,
                                     int) {
  Unsupported("ApplyMessage");
}
AVSValue ScriptEnvironment::GetVarDef(const char*, const AVSValue&) {
  Unsupported("GetVarDef");
}

const RegisteredFunction* ScriptEnvironment::FindFunction(std::string_view name) const {
  for (const RegisteredFunction& function : functions_) {
    // Names match ignoring ASCII case, so "Blur" finds a function registered as "blur".
    if (script_names::EqualsIgnoringAsciiCase(function.name, name)) return &function;
  }
  return nullptr;
}

AVSValue ScriptEnvironment::Call(std::string_view name, const std::vector<AVSValue>& positional,
                                 const std::vector<NamedArgument>& named) {
  const std::string function_name(name);
  const RegisteredFunction* function = FindFunction(name);
  if (!function) ThrowError("there is no function named \"%s\"", function_name.c_str());
  AVSValue args = BindArguments(*function, positional, named);
  // A function registered through AddCFunction takes the C calling path. Otherwise apply receives
  // the bound array.
  if (function->c_function) return CallCFunction(*function->c_function, args, *this);
  return function->apply(args, function->user_data, this);
}

AVSValue ScriptEnvironment::BindArguments(const RegisteredFunction& function,
                                          const std::vector<AVSValue>& positional,
                                          const std::vector<NamedArgument>& named) {
  const std::vector<Parameter>& parameters = function.parameters;
  const char* fname = function.name.c_str();
  std::vector<AVSValue> bound(parameters.size());
  // given is tracked apart from bound, because an undefined value binds a slot without defining
  // it.
  std::vector<bool> given(parameters.size(), false);

  auto bind = [&](size_t index, const AVSValue& value) {
    const Parameter& parameter = parameters[index];
    const std::string label = parameter.name.empty() ? "argument " + std::to_string(index + 1)
                                                     : "argument \"" + parameter.name + "\"";
    // Binding the same slot twice fails, e.g. a first argument given positionally and again by
    // name.
    if (given[index]) ThrowError("%s: %s is given twice", fname, label.c_str());
    given[index] = true;
    // An undefined value marks the slot as given but leaves it undefined, so a required parameter
    // still fails the check below.
    if (!value.Defined()) return;
    const bool fits =
        (parameter.type == 'c' && value.IsClip()) || (parameter.type == 'i' && value.IsInt()) ||
        (parameter.type == 'f' && value.IsFloat()) || (parameter.type == 's' && value.IsString()) ||
        (parameter.type == 'b' && value.IsBool());
    if (!fits) {
      ThrowError("%s: %s must be %s %s", fname, label.c_str(), parameter.type == 'i' ? "an" : "a",
                 TypeName(parameter.type));
    }
    bound[index] = value;
  };

  if (positional.size() > parameters.size()) {
    ThrowError("%s: too many arguments (%d given, at most %d)", fname,
               static_cast<int>(positional.size()), static_cast<int>(parameters.size()));
  }
  for (size_t i = 0; i < positional.size(); ++i)
    bind(i, positional[i]);
  for (const NamedArgument& argument : named) {
    size_t index = 0;
    // Unnamed parameters cannot be reached by name, and the first parameter whose name matches,
    // ignoring ASCII case, takes the value.
    while (index < parameters.size() &&
           (parameters[index].name.empty() ||
            !script_names::EqualsIgnoringAsciiCase(parameters[index].name, argument.name))) {
      ++index;
    }
    if (index == parameters.size()) {
      ThrowError("%s: there is no argument named \"%s\"", fname, argument.name.c_str());
    }
    bind(index, argument.value);
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    // Only required parameters are checked; optional ones left unset stay undefined in the array.
    if (!parameters[i].optional && !bound[i].Defined()) {
      ThrowError("%s: argument %d (%s) is required", fname, static_cast<int>(i + 1),
                 TypeName(parameters[i].type));
    }
  }
  // The array has one slot per parameter in signature order, whatever order the arguments arrived
  // in.
  return AVSValue(bound.data(), static_cast<int>(bound.size()));
}

}  // namespace embedded_host
