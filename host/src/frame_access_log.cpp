/*
 * Records which frame operations are called on which frame and plane, but only while switched on.
 * Start clears the entries and turns recording on, Stop turns it off and hands them over, and each
 * append takes the mutex.
 */
#include "embedded_host/frame_access_log.h"

#include <atomic>
#include <mutex>

namespace embedded_host {
namespace {

std::atomic<bool> recording{false};
std::mutex log_mutex;
std::vector<FrameAccess> log_entries;

}  // namespace

void StartFrameAccessLog() {
  std::lock_guard<std::mutex> lock(log_mutex);
  log_entries.clear();
  recording = true;
}

std::vector<FrameAccess> StopFrameAccessLog() {
  std::lock_guard<std::mutex> lock(log_mutex);
  recording = false;
  // Moving out leaves the vector valid but unspecified, which is why Start clears it before
  // recording again.
  return std::move(log_entries);
}

void LogFrameAccess(const VideoFrame* frame, const char* operation, int plane) {
  if (!recording.load(std::memory_order_relaxed)) return;
  std::lock_guard<std::mutex> lock(log_mutex);
  log_entries.push_back({frame, operation, plane});
}

}  // namespace embedded_host
