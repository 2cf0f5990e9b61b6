#include "embedded_host/script_environment.h"

#include <cstdarg>
#include <cstdio>

#include "embedded_host/frame_factory.h"

namespace embedded_host {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string FormatMessage(const char* fmt, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  if (length < 0) return fmt;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), fmt, args);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

void ScriptEnvironment::ThrowError(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string text = FormatMessage(fmt, args);
  va_end(args);
  throw AvisynthError(SaveString(text));
}

void ScriptEnvironment::AddFunction(const char* name, const char* params, ApplyFunc apply,
                                    void* user_data) {
  auto parameters = ParseSignature(params);
  if (!parameters) ThrowError("%s: malformed parameter signature \"%s\"", name, params);
  functions_.push_back({name, params, std::move(*parameters), apply, user_data});
}

PVideoFrame ScriptEnvironment::NewVideoFrame(const VideoInfo& vi, int align) {
  ++frames_allocated_;
  FrameLayout layout;
  layout.align = align;
  return MakeFrame(vi, layout, canary_);
}

const RegisteredFunction* ScriptEnvironment::FindFunction(std::string_view name) const {
  for (const RegisteredFunction& function : functions_) {
    if (EqualIgnoringCase(function.name, name)) return &function;
  }
  return nullptr;
}

AVSValue ScriptEnvironment::Invoke(std::string_view name, const std::vector<AVSValue>& positional,
                                   const std::vector<NamedArgument>& named) {
  const RegisteredFunction* function = FindFunction(name);
  if (!function) ThrowError("there is no function named \"%s\"", SaveString(name));
  AVSValue args = BindArguments(*function, positional, named);
  return function->apply(args, function->user_data, this);
}

const char* ScriptEnvironment::SaveString(std::string_view text) {
  std::lock_guard<std::mutex> lock(strings_mutex_);
  return strings_.emplace_back(text).c_str();
}

AVSValue ScriptEnvironment::BindArguments(const RegisteredFunction& function,
                                          const std::vector<AVSValue>& positional,
                                          const std::vector<NamedArgument>& named) {
  const std::vector<Parameter>& parameters = function.parameters;
  const char* fname = function.name.c_str();
  std::vector<AVSValue> bound(parameters.size());
  std::vector<bool> given(parameters.size(), false);

  auto bind = [&](size_t index, const AVSValue& value) {
    const Parameter& parameter = parameters[index];
    const std::string label = parameter.name.empty() ? "argument " + std::to_string(index + 1)
                                                     : "argument \"" + parameter.name + "\"";
    if (given[index]) ThrowError("%s: %s is given twice", fname, SaveString(label));
    given[index] = true;
    if (!value.Defined()) return;
    const bool fits =
        (parameter.type == 'c' && value.IsClip()) || (parameter.type == 'i' && value.IsInt()) ||
        (parameter.type == 'f' && value.IsFloat()) || (parameter.type == 's' && value.IsString()) ||
        (parameter.type == 'b' && value.IsBool());
    if (!fits) {
      ThrowError("%s: %s must be %s %s", fname, SaveString(label),
                 parameter.type == 'i' ? "an" : "a", TypeName(parameter.type));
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
    while (index < parameters.size() &&
           (parameters[index].name.empty() ||
            !EqualIgnoringCase(parameters[index].name, argument.name))) {
      ++index;
    }
    if (index == parameters.size()) {
      ThrowError("%s: there is no argument named \"%s\"", fname, SaveString(argument.name));
    }
    bind(index, argument.value);
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (!parameters[i].optional && !bound[i].Defined()) {
      ThrowError("%s: argument %d (%s) is required", fname, static_cast<int>(i + 1),
                 TypeName(parameters[i].type));
    }
  }
  return AVSValue(bound.data(), static_cast<int>(bound.size()));
}

}  // namespace embedded_host
