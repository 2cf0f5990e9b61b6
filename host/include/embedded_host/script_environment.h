// The embedded host's script environment: the registry of script functions,
// error raising, frame allocation, and calling a registered function with
// arguments bound through its signature.
#ifndef LEVELWISE_EMBEDDED_HOST_SCRIPT_ENVIRONMENT_H
#define LEVELWISE_EMBEDDED_HOST_SCRIPT_ENVIRONMENT_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "avisynth.h"
#include "embedded_host/signature.h"

namespace embedded_host {

struct RegisteredFunction {
  std::string name;
  std::string params;
  std::vector<Parameter> parameters;
  IScriptEnvironment::ApplyFunc apply;
  void* user_data;
};

struct NamedArgument {
  std::string name;
  AVSValue value;
};

class ScriptEnvironment final : public IScriptEnvironment {
 public:
  // Every byte of every new frame starts as `canary`, so a byte a filter
  // forgot to write, or wrote past a row's end, shows.
  explicit ScriptEnvironment(uint8_t canary = 0xA5) : canary_(canary) {}

  void ThrowError(const char* fmt, ...) override;
  void __stdcall AddFunction(const char* name, const char* params, ApplyFunc apply,
                             void* user_data) override;
  PVideoFrame __stdcall NewVideoFrame(const VideoInfo& vi, int align = FRAME_ALIGN) override;

  const std::vector<RegisteredFunction>& Functions() const { return functions_; }
  // Script function names compare without regard to ASCII case.
  const RegisteredFunction* FindFunction(std::string_view name) const;

  // Calls a registered function as a script would: positional arguments fill
  // the parameters in order, named ones by name; absent optional arguments
  // arrive undefined. Errors, the function's own included, throw AvisynthError.
  AVSValue Invoke(std::string_view name, const std::vector<AVSValue>& positional,
                  const std::vector<NamedArgument>& named = {});

  // Keeps a copy of `text` alive as long as the environment.
  const char* SaveString(std::string_view text);

  uint8_t canary() const { return canary_; }
  void set_canary(uint8_t canary) { canary_ = canary; }
  long frames_allocated() const { return frames_allocated_; }

 private:
  AVSValue BindArguments(const RegisteredFunction& function,
                         const std::vector<AVSValue>& positional,
                         const std::vector<NamedArgument>& named);

  std::mutex strings_mutex_;
  std::deque<std::string> strings_;
  std::vector<RegisteredFunction> functions_;
  uint8_t canary_;
  std::atomic<long> frames_allocated_{0};
};

}  // namespace embedded_host

#endif
