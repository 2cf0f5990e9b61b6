// C frames: the host's own frames, handed over with one reference each. The
// plane queries go through the same operations as the C++ interface's, so
// the frame access log records both interfaces alike.
#include <algorithm>

#include "c_objects.h"
#include "host_access.h"

namespace embedded_host {
namespace {

const VideoFrame* Frame(const AVS_VideoFrame* p) {
  return reinterpret_cast<const VideoFrame*>(p);
}

}  // namespace

// The two records have the same fields in the same order.
template <class To, class From>
To CopyVideoInfo(const From& vi) {
  To result{};
  result.width = vi.width;
  result.height = vi.height;
  result.fps_numerator = vi.fps_numerator;
  result.fps_denominator = vi.fps_denominator;
  result.num_frames = vi.num_frames;
  result.pixel_type = vi.pixel_type;
  result.audio_samples_per_second = vi.audio_samples_per_second;
  result.sample_type = vi.sample_type;
  result.num_audio_samples = vi.num_audio_samples;
  result.nchannels = vi.nchannels;
  result.image_type = vi.image_type;
  return result;
}

AVS_VideoInfo ToCVideoInfo(const VideoInfo& vi) {
  return CopyVideoInfo<AVS_VideoInfo>(vi);
}

VideoInfo ToVideoInfo(const AVS_VideoInfo& vi) {
  return CopyVideoInfo<VideoInfo>(vi);
}

namespace c_functions {

// Alignments below the host's are raised to it.
AVS_VideoFrame* AVSC_CC avs_new_video_frame_a(AVS_ScriptEnvironment* env, const AVS_VideoInfo* vi,
                                              int align) {
  return HandOverFrame(env->error, [&] {
    return CallingEnvironment(env->owner)
        ->NewVideoFrame(ToVideoInfo(*vi), std::max(align, FRAME_ALIGN));
  });
}

int AVSC_CC avs_get_pitch_p(const AVS_VideoFrame* p, int plane) {
  return Frame(p)->GetPitchImpl(plane);
}

int AVSC_CC avs_get_row_size_p(const AVS_VideoFrame* p, int plane) {
  return Frame(p)->GetRowSizeImpl(plane);
}

int AVSC_CC avs_get_height_p(const AVS_VideoFrame* p, int plane) {
  return Frame(p)->GetHeightImpl(plane);
}

const BYTE* AVSC_CC avs_get_read_ptr_p(const AVS_VideoFrame* p, int plane) {
  return Frame(p)->GetReadPtrImpl(plane);
}

// Null for every plane of a frame that is not writable: stricter than a host
// that checks the first plane only, so that a filter writing into a shared
// frame shows here.
BYTE* AVSC_CC avs_get_write_ptr_p(const AVS_VideoFrame* p, int plane) {
  return Frame(p)->GetWritePtrImpl(plane);
}

int AVSC_CC avs_is_writable(const AVS_VideoFrame* p) {
  return HostFrameAccess::IsWritable(Frame(p)) ? 1 : 0;
}

void AVSC_CC avs_release_video_frame(AVS_VideoFrame* f) {
  HostFrameAccess::Release(reinterpret_cast<VideoFrame*>(f));
}

int AVSC_CC avs_is_yv12(const AVS_VideoInfo* p) {
  return ToVideoInfo(*p).IsYV12Impl() ? 1 : 0;
}

}  // namespace c_functions
}  // namespace embedded_host
