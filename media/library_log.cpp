/*
 * Replaces the FFmpeg libraries' log output with a callback that keeps the latest error line and
 * the deduplicated warnings of one watched context, all under one mutex. ForgetLibraryError clears
 * the error before a call, and Reason reads it afterwards to extend the code's text.
 * KeepWarningsOf and TakeWarnings bracket the span in which one context's warnings are collected.
 */
#include "media/library_log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace media {

namespace {

// Decoder and encoder threads log too, so the line is shared and locked.
std::mutex last_error_mutex;
std::string last_error;
const void* watched_context = nullptr;
std::vector<std::string> warnings;

// Drops trailing newlines, carriage returns and spaces, and turns inner line breaks into spaces,
// so "a\nb\n" becomes "a b".
std::string Trimmed(const char* text) {
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
    line.pop_back();
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

extern "C" void KeepErrorLine(void* context, int level, const char* format, va_list arguments) {
  // Larger levels are less severe, so only warnings and more serious messages pass; vsnprintf cuts
  // a message to 1023 characters.
  if (level > AV_LOG_WARNING) return;
  char text[1024];
  std::vsnprintf(text, sizeof text, format, arguments);
  std::string line = Trimmed(text);
  if (line.empty()) return;
  std::lock_guard lock(last_error_mutex);
  if (level == AV_LOG_WARNING) {
    // Warnings from any other context, or without one, are dropped, and a repeated line is kept
    // once.
    if (context && context == watched_context &&
        std::find(warnings.begin(), warnings.end(), line) == warnings.end()) {
      warnings.push_back(std::move(line));
    }
    return;
  }
  // Any error-level line from any context replaces the one kept before.
  last_error = std::move(line);
}

}  // namespace

void CaptureLibraryLog() {
  static std::once_flag installed;
  std::call_once(installed, [] { av_log_set_callback(KeepErrorLine); });
}

void ForgetLibraryError() {
  std::lock_guard lock(last_error_mutex);
  last_error.clear();
}

std::string LastLibraryError() {
  std::lock_guard lock(last_error_mutex);
  return last_error;
}

void KeepWarningsOf(const void* context) {
  std::lock_guard lock(last_error_mutex);
  watched_context = context;
  warnings.clear();
}

std::vector<std::string> TakeWarnings() {
  std::lock_guard lock(last_error_mutex);
  watched_context = nullptr;
  // Leaves the list empty for the next KeepWarningsOf.
  return std::exchange(warnings, {});
}

std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

std::string Reason(int error) {
  std::string reason = ErrorText(error);
  const std::string logged = LastLibraryError();
  if (!logged.empty() && logged != reason) reason += " (" + logged + ")";
  return reason;
}

}  // namespace media
