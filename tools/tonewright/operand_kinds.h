// Which of INPUT and OUTPUT are video files, read and written through
// FFmpeg's libraries, and which are YUV4MPEG2 or raw BGRA streams as the
// tool has always read and written them.
//
// INPUT is a video file when FFmpeg's libraries recognise its content, or
// its name ends as a container's (in.mp4), and it is none of these: '-', a
// name ending in .y4m, a pipe or a device, content starting with
// "YUV4MPEG2", --format bgra. OUTPUT is a video file
// when it is not '-', not a name ending in .y4m, not an existing pipe or
// device, and INPUT is a video file, --container names a container, or
// OUTPUT's own name does (out.mp4; output.bin stays a stream).
#ifndef LEVELWISE_TONEWRIGHT_OPERAND_KINDS_H
#define LEVELWISE_TONEWRIGHT_OPERAND_KINDS_H

#include "command/command_line.h"

namespace tonewright {

struct FileKinds {
  bool video_input = false;
  bool video_output = false;
};

// Throws UsageError where an option for a video file is given for a side
// that is a stream.
FileKinds ChooseFileKinds(const CommandLine& line);

}  // namespace tonewright

#endif
