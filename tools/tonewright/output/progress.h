// The progress line on stderr: frames done, of how many when known, the
// rate, and the time left when the total is known. Shown only on a
// terminal, at most a few times a second.
#ifndef LEVELWISE_TONEWRIGHT_OUTPUT_PROGRESS_H
#define LEVELWISE_TONEWRIGHT_OUTPUT_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tonewright {

// "120/300 frames, 45.2 fps, 4 s left" or, without a total (or past a total
// that was wrong), "120 frames, 45.2 fps".
std::string ProgressText(int64_t done, std::optional<int64_t> total, double seconds);

class Progress {
 public:
  Progress(bool enabled, std::optional<int64_t> total);
  void Update(int64_t done);
  // Shows the final count and ends the line.
  void Finish(int64_t done);

 private:
  using Clock = std::chrono::steady_clock;
  void Show(int64_t done);

  bool enabled_;
  std::optional<int64_t> total_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point shown_ = start_;
};

}  // namespace tonewright

#endif
