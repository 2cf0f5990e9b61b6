#include "output/progress.h"

#include <cmath>
#include <cstdio>

namespace tonewright {

namespace {

constexpr std::chrono::milliseconds kInterval(250);

// "40 s", "2 min 5 s": the time left, rounded up to the second.
std::string TimeLeft(double seconds) {
  const auto whole = static_cast<int64_t>(std::ceil(seconds));
  if (whole < 60) return std::to_string(whole) + " s";
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

}  // namespace

std::string ProgressText(int64_t done, std::optional<int64_t> stated_total, double seconds) {
  // A total that the frames have passed was a container's wrong estimate.
  const int64_t total = stated_total.value_or(-1);
  const bool known = total >= done;
  std::string text = std::to_string(done);
  if (known) text += "/" + std::to_string(total);
  text += done == 1 && !known ? " frame" : " frames";
  if (seconds > 0) {
    char rate[32];
    std::snprintf(rate, sizeof(rate), ", %.1f fps", static_cast<double>(done) / seconds);
    text += rate;
  }
  if (seconds > 0 && done > 0 && total > done) {
    text += ", " + TimeLeft(seconds * static_cast<double>(total - done) / done) + " left";
  }
  return text;
}

Progress::Progress(bool enabled, std::optional<int64_t> total) : enabled_(enabled), total_(total) {}

void Progress::Update(int64_t done) {
  if (!enabled_ || Clock::now() - shown_ < kInterval) return;
  Show(done);
}

void Progress::Finish(int64_t done) {
  if (!enabled_) return;
  Show(done);
  std::fputc('\n', stderr);
}

void Progress::Show(int64_t done) {
  shown_ = Clock::now();
  const double seconds = std::chrono::duration<double>(shown_ - start_).count();
  // The trailing blanks wipe what a longer earlier line left behind.
  std::fprintf(stderr, "\rtonewright: %s   ", ProgressText(done, total_, seconds).c_str());
  std::fflush(stderr);
}

}  // namespace tonewright
