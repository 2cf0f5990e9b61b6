// The embedded host's script environment: the registry of script functions,
// error raising, frame allocation, and calling a registered function with
// arguments bound through its signature.
#ifndef LEVELWISE_EMBEDDED_HOST_SCRIPT_ENVIRONMENT_H
#define LEVELWISE_EMBEDDED_HOST_SCRIPT_ENVIRONMENT_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "avisynth.h"
#include "embedded_host/signature.h"

namespace embedded_host {

struct CFunction;

struct RegisteredFunction {
  std::string name;
  std::string params;
  std::vector<Parameter> parameters;
  IScriptEnvironment::ApplyFunc apply;  // null for a function of the C interface
  void* user_data;
  // Set for a function registered through the C interface, which the host
  // calls instead of `apply`.
  std::shared_ptr<const CFunction> c_function;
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

  // What a filter needs: strings kept alive, formatted errors, function
  // registration and calls, new frames, plain copies and the table.
  char* __stdcall SaveString(const char* s, int length = -1) override;
  char* Sprintf(const char* fmt, ...) override;
  char* __stdcall VSprintf(const char* fmt, va_list val) override;
  void ThrowError(const char* fmt, ...) override;
  void __stdcall AddFunction(const char* name, const char* params, ApplyFunc apply,
                             void* user_data) override;
  bool __stdcall FunctionExists(const char* name) override;
  AVSValue __stdcall Invoke(const char* name, const AVSValue args,
                            const char* const* arg_names = 0) override;
  PVideoFrame __stdcall NewVideoFrame(const VideoInfo& vi, int align = FRAME_ALIGN) override;
  void __stdcall BitBlt(BYTE* dstp, int dst_pitch, const BYTE* srcp, int src_pitch, int row_size,
                        int height) override;
  void __stdcall CheckVersion(int version = AVISYNTH_INTERFACE_VERSION) override;
  const AVS_Linkage* __stdcall GetAVSLinkage() override;

  // The rest of the interface has no use here; each raises "... is not
  // supported by the embedded host".
  int __stdcall GetCPUFlags() override;
  AVSValue __stdcall GetVar(const char* name) override;
  bool __stdcall SetVar(const char* name, const AVSValue& val) override;
  bool __stdcall SetGlobalVar(const char* name, const AVSValue& val) override;
  void __stdcall PushContext(int level = 0) override;
  void __stdcall PopContext() override;
  bool __stdcall MakeWritable(PVideoFrame* pvf) override;
  void __stdcall AtExit(ShutdownFunc function, void* user_data) override;
  PVideoFrame __stdcall Subframe(PVideoFrame src, int rel_offset, int new_pitch, int new_row_size,
                                 int new_height) override;
  int __stdcall SetMemoryMax(int mem) override;
  int __stdcall SetWorkingDir(const char* newdir) override;
  void* __stdcall ManageCache(int key, void* data) override;
  bool __stdcall PlanarChromaAlignment(PlanarChromaAlignmentMode key) override;
  PVideoFrame __stdcall SubframePlanar(PVideoFrame src, int rel_offset, int new_pitch,
                                       int new_row_size, int new_height, int rel_offsetU,
                                       int rel_offsetV, int new_pitchUV) override;
  void __stdcall DeleteScriptEnvironment() override;
  void __stdcall ApplyMessage(PVideoFrame* frame, const VideoInfo& vi, const char* message,
                              int size, int textcolor, int halocolor, int bgcolor) override;
  AVSValue __stdcall GetVarDef(const char* name, const AVSValue& def = AVSValue()) override;

  // Registration through the C interface; false when `params` is no
  // signature.
  bool AddCFunction(const char* name, const char* params, const CFunction& function);

  const std::vector<RegisteredFunction>& Functions() const { return functions_; }
  // Script function names compare without regard to ASCII case.
  const RegisteredFunction* FindFunction(std::string_view name) const;

  // Calls a registered function as a script would: positional arguments fill
  // the parameters in order, named ones by name; absent optional arguments
  // arrive undefined. Errors, the function's own included, throw AvisynthError.
  AVSValue Call(std::string_view name, const std::vector<AVSValue>& positional,
                const std::vector<NamedArgument>& named = {});

  uint8_t canary() const { return canary_; }
  void set_canary(uint8_t canary) { canary_ = canary; }
  long frames_allocated() const { return frames_allocated_; }
  // While set, NewVideoFrame raises this error instead of making a frame, as
  // a host out of frame memory does.
  void RefuseNewFrames(std::string message) { new_frame_refusal_ = std::move(message); }

 private:
  AVSValue BindArguments(const RegisteredFunction& function,
                         const std::vector<AVSValue>& positional,
                         const std::vector<NamedArgument>& named);
  [[noreturn]] void Unsupported(const char* operation);

  std::mutex strings_mutex_;
  std::deque<std::string> strings_;
  std::vector<RegisteredFunction> functions_;
  uint8_t canary_;
  std::atomic<long> frames_allocated_{0};
  std::string new_frame_refusal_;
};

}  // namespace embedded_host

#endif
