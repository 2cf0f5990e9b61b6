// VideoFrame operations as the linkage table serves them. Asking for a plane
// the frame does not have yields 0 or a null pointer.
#include "embedded_host/frame_access_log.h"
#include "host_access.h"

using embedded_host::LogFrameAccess;

int VideoFrame::GetPitchImpl(int plane) const {
  // Each accessor logs before looking the plane up, so requests for planes the frame lacks are
  // logged too.
  LogFrameAccess(this, "GetPitch", plane);
  HostFrameAccess::Plane storage;
  const auto* found = HostFrameAccess::Find(this, plane, storage);
  // A plane the frame does not have gives 0, as for the row size and the height.
  return found ? found->pitch : 0;
}

int VideoFrame::GetRowSizeImpl(int plane) const {
  LogFrameAccess(this, "GetRowSize", plane);
  HostFrameAccess::Plane storage;
  const auto* found = HostFrameAccess::Find(this, plane, storage);
  return found ? found->row_size : 0;
}

int VideoFrame::GetHeightImpl(int plane) const {
  LogFrameAccess(this, "GetHeight", plane);
  HostFrameAccess::Plane storage;
  const auto* found = HostFrameAccess::Find(this, plane, storage);
  return found ? found->height : 0;
}

const BYTE* VideoFrame::GetReadPtrImpl(int plane) const {
  LogFrameAccess(this, "GetReadPtr", plane);
  HostFrameAccess::Plane storage;
  const auto* found = HostFrameAccess::Find(this, plane, storage);
  // The read pointer is the frame buffer's start plus the plane's offset in it.
  return found ? HostFrameAccess::Buffer(this) + found->offset : nullptr;
}

BYTE* VideoFrame::GetWritePtrImpl(int plane) const {
  LogFrameAccess(this, "GetWritePtr", plane);
  HostFrameAccess::Plane storage;
  const auto* found = HostFrameAccess::Find(this, plane, storage);
  // A missing plane and a frame that is not writable both give null, so a caller cannot tell the
  // two apart from the result.
  if (!found || !HostFrameAccess::IsWritable(this)) return nullptr;
  return HostFrameAccess::Buffer(this) + found->offset;
}
