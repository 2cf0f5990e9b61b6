/*
 * Copies command-line fields into the settings struct that each part of a run takes;
 * SinkSettingsOf exists only when built with video file support.
 */
#include "run_settings.h"

namespace tonewright {

InputSettings InputSettingsOf(const CommandLine& line) {
  return {line.input,        line.kind,
          line.size,         line.fps,
          line.video_stream, line.order.has_value(),
          line.max_frame_size};
}

#ifdef TONEWRIGHT_VIDEO_FILES
media::SinkSettings SinkSettingsOf(const CommandLine& line) {
  media::SinkSettings settings;
  // An absent container or codec becomes an empty string.
  settings.container = line.container.value_or("");
  settings.video_codec = line.video_codec.value_or("");
  settings.video_options = line.video_options;
  settings.quiet = line.quiet;
  // Each drop word may name several stream kinds; all are appended in order, and duplicates are
  // kept.
  for (const std::string& word : line.drop_streams) {
    const std::vector<media::StreamKind> kinds = media::ParseDropKinds(word);
    settings.drop.insert(settings.drop.end(), kinds.begin(), kinds.end());
  }
  return settings;
}
#endif

ReportFiles ReportFilesOf(const CommandLine& line) {
  // input and output are plain strings here, while report and plot stay optional.
  return {line.input, line.output, line.report, line.plot};
}

}  // namespace tonewright
