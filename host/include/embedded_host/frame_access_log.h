// A record of the frame operations a plug-in makes, in call order, so tests
// can check which pointers and pitches a filter asks for and when.
#ifndef LEVELWISE_EMBEDDED_HOST_FRAME_ACCESS_LOG_H
#define LEVELWISE_EMBEDDED_HOST_FRAME_ACCESS_LOG_H

#include <string>
#include <vector>

class VideoFrame;

namespace embedded_host {

struct FrameAccess {
  const VideoFrame* frame;
  std::string operation;  // "GetPitch", "GetRowSize", "GetHeight", "GetReadPtr", "GetWritePtr"
  int plane;

  bool operator==(const FrameAccess&) const = default;
};

void StartFrameAccessLog();
std::vector<FrameAccess> StopFrameAccessLog();
void LogFrameAccess(const VideoFrame* frame, const char* operation, int plane);

}  // namespace embedded_host

#endif
