// The core object: its making and freeing, its thread count, its facts and
// its log, through which filters report and fatal misuses are announced.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core_internals.h"

namespace vs_core {

namespace {

constexpr char kVersionString[] = "Levelwise test core (API 4.0)";

// hardware_concurrency may answer 0, so the count is at least 1.
int DefaultThreadCount() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The flags argument is ignored; the core starts with one thread per hardware thread and the std
// plug-in already added.
VSCore* CreateCore(int) noexcept {
  auto* core = new VSCore;
  core->thread_count = DefaultThreadCount();
  AddStdPlugin(core);
  return core;
}

// Workers are stopped first, so none still runs plug-in code as the plug-ins unload; each log
// handler's free callback runs before the core object is deleted.
void FreeCore(VSCore* core) noexcept {
  if (!core) return;
  StopWorkers(core);
  UnloadPlugins(core);
  for (const auto& handle : core->log_handlers) {
    if (handle->free) handle->free(handle->user_data);
  }
  delete core;
}

// There are no caches to size, so the requested size is echoed back.
int64_t SetMaxCacheSize(int64_t bytes, VSCore*) noexcept {
  return bytes;
}

// Zero or a negative count asks for the default of one per hardware thread; the count actually
// used is returned.
int SetThreadCount(int threads, VSCore* core) noexcept {
  const int count = threads > 0 ? threads : DefaultThreadCount();
  SetWorkerCount(core, count);
  return count;
}

void GetCoreInfo(VSCore* core, VSCoreInfo* info) noexcept {
  info->versionString = kVersionString;
  info->core = 0;
  info->api = VS_MAKE_VERSION(4, 0);
  info->numThreads = core->thread_count;
  // Frame memory is not tracked against a limit, so both framebuffer sizes read zero.
  info->maxFramebufferSize = 0;
  info->usedFramebufferSize = 0;
}

int GetAPIVersion() noexcept {
  return VS_MAKE_VERSION(4, 0);
}

void LogMessage(int type, const char* message, VSCore* core) noexcept {
  // Fatal aborts, so the Log call below is reached only for other types; a null message is logged
  // as empty.
  if (type == mtFatal) Fatal(core, message ? message : "");
  Log(core, type, message ? message : "");
}

VSLogHandle* AddLogHandler(VSLogHandler handler, VSLogHandlerFree free, void* user_data,
                           VSCore* core) noexcept {
  const std::lock_guard<std::mutex> lock(core->log_mutex);
  core->log_handlers.push_back(
      std::make_unique<VSLogHandle>(VSLogHandle{handler, free, user_data}));
  return core->log_handlers.back().get();
}

// The handle is taken out under the lock, but its free callback runs after the lock is released,
// so a callback that logs does not block on log_mutex; 0 means the handle was not found.
int RemoveLogHandler(VSLogHandle* handle, VSCore* core) noexcept {
  std::unique_ptr<VSLogHandle> removed;
  {
    const std::lock_guard<std::mutex> lock(core->log_mutex);
    for (auto it = core->log_handlers.begin(); it != core->log_handlers.end(); ++it) {
      if (it->get() == handle) {
        removed = std::move(*it);
        core->log_handlers.erase(it);
        break;
      }
    }
  }
  if (!removed) return 0;
  if (removed->free) removed->free(removed->user_data);
  return 1;
}

}  // namespace

void Log(VSCore* core, int type, const std::string& message) {
  const std::lock_guard<std::mutex> lock(core->log_mutex);
  for (const auto& handle : core->log_handlers)
    handle->handler(type, message.c_str(), handle->user_data);
  // With no handler installed, only mtCritical and above reach stderr.
  if (core->log_handlers.empty() && type >= mtCritical) {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

// A null core skips the handlers; stderr is flushed by hand because abort does not flush streams.
void Fatal(VSCore* core, const std::string& message) {
  if (core) {
    const std::lock_guard<std::mutex> lock(core->log_mutex);
    for (const auto& handle : core->log_handlers)
      handle->handler(mtFatal, message.c_str(), handle->user_data);
  }
  std::fprintf(stderr, "Fatal: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

void FillCoreFunctions(VSAPI& api) {
  api.createCore = CreateCore;
  api.freeCore = FreeCore;
  api.setMaxCacheSize = SetMaxCacheSize;
  api.setThreadCount = SetThreadCount;
  api.getCoreInfo = GetCoreInfo;
  api.getAPIVersion = GetAPIVersion;
  api.logMessage = LogMessage;
  api.addLogHandler = AddLogHandler;
  api.removeLogHandler = RemoveLogHandler;
}

}  // namespace vs_core
