// Each part's settings, read from the command line: what INPUT is opened
// with, what a video file OUTPUT is written with, and the files of a report.
#ifndef LEVELWISE_TONEWRIGHT_RUN_SETTINGS_H
#define LEVELWISE_TONEWRIGHT_RUN_SETTINGS_H

#include "command/command_line.h"
#include "input/input_settings.h"
#include "report/report_files.h"

#ifdef TONEWRIGHT_VIDEO_FILES
#include "media/sink_settings.h"
#endif

namespace tonewright {

InputSettings InputSettingsOf(const CommandLine& line);

#ifdef TONEWRIGHT_VIDEO_FILES
media::SinkSettings SinkSettingsOf(const CommandLine& line);
#endif

ReportFiles ReportFilesOf(const CommandLine& line);

}  // namespace tonewright

#endif
