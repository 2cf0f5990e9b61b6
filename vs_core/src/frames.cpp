// Formats and video frames: each plane a separate, 64-byte aligned buffer
// whose stride is its row rounded up to 64 bytes (planes 1 and 2 share one
// stride), so a filter meets strides wider than its rows. Planes are shared
// between frames until written, and their buffers reused once released.
// Every frame is counted by its format and size while it lives.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "core_internals.h"

namespace vs_core {

namespace {

// Planes start on 64-byte boundaries and strides are multiples of 64, the least stride being 64.
constexpr size_t kAlignment = 64;

// The buffers of released planes by size, kept for the next planes of that
// size as a real core's frame pool keeps them: a stream of frames then
// reuses a few buffers instead of handing megabytes back to the C library,
// which gives them back to the system, and faulting them in again on every
// frame. A buffer that finds the pool full is freed.
class BufferPool {
 public:
  // Returns a pooled buffer of exactly this size if one is free, else a new 64-byte aligned one; a
  // pooled buffer of another size is never handed out.
  uint8_t* Take(size_t size) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      // The most recently released of the size: its bytes are the likeliest
      // to be in the cache still.
      auto last = free_.upper_bound(size);
      // upper_bound finds the first entry larger than size; the entry before it, if of equal size,
      // is the last inserted of that size, as a multimap keeps equal keys in insertion order.
      if (last != free_.begin() && (--last)->first == size) {
        uint8_t* bytes = last->second;
        free_.erase(last);
        return bytes;
      }
    }
    // Allocated outside the lock, with the aligned operator new that Give's aligned delete
    // matches.
    return static_cast<uint8_t*>(::operator new (size, std::align_val_t{kAlignment}));
  }

  // Buffers are pooled by size alone, so Give must be passed the size Take was given.
  void Give(uint8_t* bytes, size_t size) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      // At most 16 buffers of all sizes together are kept; with 16 held, the one being released is
      // freed instead.
      if (free_.size() < kCapacity) {
        free_.emplace(size, bytes);
        return;
      }
    }
    ::operator delete (bytes, std::align_val_t{kAlignment});
  }

 private:
  static constexpr size_t kCapacity = 16;
  std::mutex mutex_;
  std::multimap<size_t, uint8_t*> free_;
};

// Never destroyed: planes may be released during the program's exit.
BufferPool& Pool() {
  // Made on first use, so the pool exists before the first plane whatever the order of static
  // initialisation.
  static BufferPool* pool = new BufferPool;
  return *pool;
}

}  // namespace

// The size is kept so the destructor returns the buffer to the pool under the right key.
PlaneBuffer::PlaneBuffer(size_t bytes) : data(Pool().Take(bytes)), size(bytes) {}

PlaneBuffer::~PlaneBuffer() {
  Pool().Give(data, size);
}

// Accepts integer samples of 8 to 32 bits, float samples of 16 or 32, and subsampling 0 to 4;
// bytes per sample round the bits up, so 10 bits take 2 bytes and 24 take 4. On failure `format`
// is left as it was.
bool QueryFormat(VSVideoFormat* format, int color_family, int sample_type, int bits,
                 int subsampling_w, int subsampling_h) {
  if (color_family != cfGray && color_family != cfRGB && color_family != cfYUV) return false;
  if (sample_type == stInteger) {
    if (bits < 8 || bits > 32) return false;
  } else if (sample_type == stFloat) {
    if (bits != 16 && bits != 32) return false;
  } else {
    return false;
  }
  if (subsampling_w < 0 || subsampling_w > 4 || subsampling_h < 0 || subsampling_h > 4) {
    return false;
  }
  // Gray and RGB planes all have the frame's size, so any subsampling makes them invalid.
  if (color_family != cfYUV && (subsampling_w != 0 || subsampling_h != 0)) return false;
  format->colorFamily = color_family;
  format->sampleType = sample_type;
  format->bitsPerSample = bits;
  format->bytesPerSample = bits <= 8 ? 1 : bits <= 16 ? 2 : 4;
  format->subSamplingW = subsampling_w;
  format->subSamplingH = subsampling_h;
  format->numPlanes = color_family == cfGray ? 1 : 3;
  return true;
}

// Packs family into bits 28 to 31, sample type 24 to 27, bits per sample 16 to 23, subsampling w 8
// to 15 and h 0 to 7: 10-bit integer YUV 4:2:0 (cfYUV 3, stInteger 0) gives 0x300A0101. Bytes per
// sample and plane count follow from the rest and are left out.
uint32_t FormatId(const VSVideoFormat& format) {
  return (static_cast<uint32_t>(format.colorFamily) << 28) |
         (static_cast<uint32_t>(format.sampleType) << 24) |
         (static_cast<uint32_t>(format.bitsPerSample) << 16) |
         (static_cast<uint32_t>(format.subSamplingW) << 8) |
         static_cast<uint32_t>(format.subSamplingH);
}

// Compares the defining fields only; bytesPerSample and numPlanes follow from them.
bool SameFormat(const VSVideoFormat& a, const VSVideoFormat& b) {
  return a.colorFamily == b.colorFamily && a.sampleType == b.sampleType &&
         a.bitsPerSample == b.bitsPerSample && a.subSamplingW == b.subSamplingW &&
         a.subSamplingH == b.subSamplingH;
}

namespace {

// A format passes only when QueryFormat accepts it and its derived fields agree; a null format
// fails.
bool Valid(const VSVideoFormat* format) {
  VSVideoFormat checked{};
  return format &&
         QueryFormat(&checked, format->colorFamily, format->sampleType, format->bitsPerSample,
                     format->subSamplingW, format->subSamplingH) &&
         checked.bytesPerSample == format->bytesPerSample && checked.numPlanes == format->numPlanes;
}

// Keeps a live count and a high-water mark for each format and size under frames_mutex: change is
// +1 when a frame is made and -1 when its last reference goes.
void CountFrame(VSCore* core, const VSFrame& frame, int change) {
  const FrameShape shape{FormatId(frame.format), frame.width, frame.height};
  const std::lock_guard<std::mutex> lock(core->frames_mutex);
  FramesHeld& held = core->frames_held[shape];
  held.now += change;
  held.peak = std::max(held.peak, held.now);
}

// Chroma sizes shift by the subsampling and truncate: a 1921-wide 4:2:0 frame has 960-wide chroma
// planes.
int PlaneWidth(const VSFrame* frame, int plane) {
  return plane == 0 ? frame->width : frame->width >> frame->format.subSamplingW;
}

int PlaneHeight(const VSFrame* frame, int plane) {
  return plane == 0 ? frame->height : frame->height >> frame->format.subSamplingH;
}

// Guards every per-plane call against planes the format lacks; those calls then answer 0 or null.
bool HasPlane(const VSFrame* frame, int plane) {
  return plane >= 0 && plane < frame->format.numPlanes;
}

// The row's bytes rounded up to a multiple of 64, at least 64: 1920 8-bit samples give 1920, and
// 100 16-bit samples give 200, rounded to 256.
ptrdiff_t StrideFor(const VSVideoFormat& format, int plane_width) {
  const size_t row = static_cast<size_t>(plane_width) * static_cast<size_t>(format.bytesPerSample);
  return static_cast<ptrdiff_t>(
      std::max(kAlignment, (row + kAlignment - 1) / kAlignment * kAlignment));
}

// A frame with its strides set and no planes yet.
VSFrame* FrameShell(const VSVideoFormat* format, int width, int height, const VSFrame* properties,
                    VSCore* core) {
  // Unlike a bad video description, a bad format or size here is fatal.
  if (!Valid(format)) Fatal(core, "newVideoFrame: invalid format");
  if (width <= 0 || height <= 0) {
    Fatal(core, "newVideoFrame: invalid dimensions " + std::to_string(width) + "x" +
                    std::to_string(height));
  }
  auto* frame = new VSFrame{core, *format, width, height, {}, {}, {}};
  for (int plane = 0; plane < format->numPlanes; ++plane)
    frame->strides[plane] = StrideFor(*format, PlaneWidth(frame, plane));
  // Only the property values are copied from `properties`, not its planes.
  if (properties) frame->properties.values = properties->properties.values;
  // Counted here, so each frame from NewVideoFrame, NewVideoFrame2 and CopyFrame is counted once,
  // and uncounted in ReleaseFrame.
  CountFrame(core, *frame, 1);
  return frame;
}

// A plane's buffer is stride times plane height, so the padding after each row lies inside it.
std::shared_ptr<PlaneBuffer> NewPlane(const VSFrame* frame, int plane) {
  return std::make_shared<PlaneBuffer>(static_cast<size_t>(frame->strides[plane]) *
                                       static_cast<size_t>(PlaneHeight(frame, plane)));
}

VSFrame* NewVideoFrame(const VSVideoFormat* format, int width, int height,
                       const VSFrame* properties, VSCore* core) noexcept {
  VSFrame* frame = FrameShell(format, width, height, properties, core);
  for (int plane = 0; plane < format->numPlanes; ++plane)
    frame->planes[plane] = NewPlane(frame, plane);
  return frame;
}

// Each plane is either new or shared with plane planes[p] of plane_sources[p], which must match in
// width, height and bytes per sample; a shared plane keeps its source's stride, which may differ
// from the one FrameShell set. A null array or null entry means a new plane.
VSFrame* NewVideoFrame2(const VSVideoFormat* format, int width, int height,
                        const VSFrame** plane_sources, const int* planes, const VSFrame* properties,
                        VSCore* core) noexcept {
  VSFrame* frame = FrameShell(format, width, height, properties, core);
  for (int plane = 0; plane < format->numPlanes; ++plane) {
    const VSFrame* source = plane_sources ? plane_sources[plane] : nullptr;
    if (!source) {
      frame->planes[plane] = NewPlane(frame, plane);
      continue;
    }
    const int from = planes[plane];
    if (!HasPlane(source, from) || PlaneWidth(source, from) != PlaneWidth(frame, plane) ||
        PlaneHeight(source, from) != PlaneHeight(frame, plane) ||
        source->format.bytesPerSample != format->bytesPerSample) {
      Fatal(core, "newVideoFrame2: plane " + std::to_string(plane) + " does not fit");
    }
    frame->planes[plane] = source->planes[from];
    frame->strides[plane] = source->strides[from];
  }
  return frame;
}

// Shares every plane and stride with the source and copies its properties; GetWritePtr copies a
// plane only when it is written.
VSFrame* CopyFrame(const VSFrame* source, VSCore* core) noexcept {
  VSFrame* frame = FrameShell(&source->format, source->width, source->height, source, core);
  frame->planes = source->planes;
  frame->strides = source->strides;
  return frame;
}

void FreeFrame(const VSFrame* frame) noexcept {
  if (frame) ReleaseFrame(frame);
}

const VSFrame* AddFrameRef(const VSFrame* frame) noexcept {
  return AddFrameReference(frame);
}

const VSMap* GetFramePropertiesRO(const VSFrame* frame) noexcept {
  return &frame->properties;
}

VSMap* GetFramePropertiesRW(VSFrame* frame) noexcept {
  return &frame->properties;
}

// A plane the format lacks reads as stride 0 here and as a null pointer below.
ptrdiff_t GetStride(const VSFrame* frame, int plane) noexcept {
  return HasPlane(frame, plane) ? frame->strides[plane] : 0;
}

const uint8_t* GetReadPtr(const VSFrame* frame, int plane) noexcept {
  return HasPlane(frame, plane) ? frame->planes[plane]->data : nullptr;
}

// A plane shared with another frame is copied before it is written.
uint8_t* GetWritePtr(VSFrame* frame, int plane) noexcept {
  if (!HasPlane(frame, plane)) return nullptr;
  std::shared_ptr<PlaneBuffer>& buffer = frame->planes[plane];
  // A use count above 1 means another frame still holds this buffer; the whole buffer, row padding
  // included, is copied, and afterwards this frame holds its own.
  if (buffer.use_count() > 1) {
    auto own = std::make_shared<PlaneBuffer>(buffer->size);
    std::memcpy(own->data, buffer->data, buffer->size);
    buffer = std::move(own);
  }
  return buffer->data;
}

const VSVideoFormat* GetVideoFrameFormat(const VSFrame* frame) noexcept {
  return &frame->format;
}

const VSAudioFormat* GetAudioFrameFormat(const VSFrame*) noexcept {
  return nullptr;
}

int GetFrameType(const VSFrame*) noexcept {
  return mtVideo;
}

int GetFrameWidth(const VSFrame* frame, int plane) noexcept {
  return HasPlane(frame, plane) ? PlaneWidth(frame, plane) : 0;
}

int GetFrameHeight(const VSFrame* frame, int plane) noexcept {
  return HasPlane(frame, plane) ? PlaneHeight(frame, plane) : 0;
}

int GetFrameLength(const VSFrame*) noexcept {
  return 1;
}

// Names the usual subsampling pairs; any other, such as w=3 and h=1, becomes ssw3ssh1.
std::string SubsamplingName(int w, int h) {
  if (w == 1 && h == 1) return "420";
  if (w == 1 && h == 0) return "422";
  if (w == 0 && h == 0) return "444";
  if (w == 2 && h == 2) return "410";
  if (w == 2 && h == 0) return "411";
  if (w == 0 && h == 1) return "440";
  return "ssw" + std::to_string(w) + "ssh" + std::to_string(h);
}

// Float formats end in H for 16 bits and S for 32; RGB counts bits over all three planes, so 8-bit
// RGB is RGB24, and 16-bit float YUV 4:2:0 is YUV420PH.
std::string FormatName(const VSVideoFormat& format) {
  const bool is_float = format.sampleType == stFloat;
  const std::string float_suffix = format.bitsPerSample == 16 ? "H" : "S";
  switch (format.colorFamily) {
    case cfGray:
      return "Gray" + (is_float ? float_suffix : std::to_string(format.bitsPerSample));
    case cfRGB:
      return "RGB" + (is_float ? float_suffix : std::to_string(3 * format.bitsPerSample));
    default:
      return "YUV" + SubsamplingName(format.subSamplingW, format.subSamplingH) + "P" +
             (is_float ? float_suffix : std::to_string(format.bitsPerSample));
  }
}

// `buffer` must hold at least 32 bytes: names longer than 31 characters are cut to 31 plus the
// terminator.
int GetVideoFormatName(const VSVideoFormat* format, char* buffer) noexcept {
  if (!Valid(format)) return 0;
  const std::string name = FormatName(*format);
  const size_t length = std::min<size_t>(name.size(), 31);
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
  return 1;
}

int GetAudioFormatName(const VSAudioFormat*, char*) noexcept {
  return 0;
}

// On failure the format is zeroed, as QueryFormat leaves it unchanged.
int QueryVideoFormat(VSVideoFormat* format, int color_family, int sample_type, int bits,
                     int subsampling_w, int subsampling_h, VSCore*) noexcept {
  if (QueryFormat(format, color_family, sample_type, bits, subsampling_w, subsampling_h)) {
    return 1;
  }
  *format = VSVideoFormat{};
  return 0;
}

int QueryAudioFormat(VSAudioFormat*, int, int, uint64_t, VSCore*) noexcept {
  return 0;
}

// 0 marks an invalid description; no valid ID is 0, since the family is at least cfGray in the top
// bits.
uint32_t QueryVideoFormatID(int color_family, int sample_type, int bits, int subsampling_w,
                            int subsampling_h, VSCore*) noexcept {
  VSVideoFormat format{};
  if (!QueryFormat(&format, color_family, sample_type, bits, subsampling_w, subsampling_h)) {
    return 0;
  }
  return FormatId(format);
}

// Unpacks each field and checks it with QueryFormat, then rebuilds the ID to compare: 0x300A0101
// gives YUV, integer samples, 10 bits and subsampling 1 and 1. Any failure zeroes the format.
int GetVideoFormatByID(VSVideoFormat* format, uint32_t id, VSCore*) noexcept {
  const auto field = [id](int shift, uint32_t mask) {
    return static_cast<int>((id >> shift) & mask);
  };
  if (QueryFormat(format, field(28, 0xF), field(24, 0xF), field(16, 0xFF), field(8, 0xFF),
                  field(0, 0xFF)) &&
      FormatId(*format) == id) {
    return 1;
  }
  *format = VSVideoFormat{};
  return 0;
}

VSFrame* NewAudioFrame(const VSAudioFormat*, int, const VSFrame*, VSCore* core) noexcept {
  Fatal(core, "newAudioFrame: the test core serves no audio");
}

VSFrame* NewAudioFrame2(const VSAudioFormat*, int, const VSFrame**, const int*, const VSFrame*,
                        VSCore* core) noexcept {
  Fatal(core, "newAudioFrame2: the test core serves no audio");
}

}  // namespace

// Relaxed order is enough, because the caller already holds a reference that keeps the frame
// alive.
const VSFrame* AddFrameReference(const VSFrame* frame) {
  frame->references.fetch_add(1, std::memory_order_relaxed);
  return frame;
}

// The last release uncounts the frame and deletes it; each of its planes returns to the pool only
// when no other frame still shares it.
void ReleaseFrame(const VSFrame* frame) {
  if (frame->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  CountFrame(frame->core, *frame, -1);
  delete frame;
}

FramesHeld CountFrames(VSCore* core, uint32_t format_id, int width, int height) {
  const std::lock_guard<std::mutex> lock(core->frames_mutex);
  const auto it = core->frames_held.find(FrameShape{format_id, width, height});
  // A format and size never seen reads as zero now and zero peak.
  return it == core->frames_held.end() ? FramesHeld{} : it->second;
}

void FillFrameFunctions(VSAPI& api) {
  api.newVideoFrame = NewVideoFrame;
  api.newVideoFrame2 = NewVideoFrame2;
  api.newAudioFrame = NewAudioFrame;
  api.newAudioFrame2 = NewAudioFrame2;
  api.freeFrame = FreeFrame;
  api.addFrameRef = AddFrameRef;
  api.copyFrame = CopyFrame;
  api.getFramePropertiesRO = GetFramePropertiesRO;
  api.getFramePropertiesRW = GetFramePropertiesRW;
  api.getStride = GetStride;
  api.getReadPtr = GetReadPtr;
  api.getWritePtr = GetWritePtr;
  api.getVideoFrameFormat = GetVideoFrameFormat;
  api.getAudioFrameFormat = GetAudioFrameFormat;
  api.getFrameType = GetFrameType;
  api.getFrameWidth = GetFrameWidth;
  api.getFrameHeight = GetFrameHeight;
  api.getFrameLength = GetFrameLength;
  api.getVideoFormatName = GetVideoFormatName;
  api.getAudioFormatName = GetAudioFormatName;
  api.queryVideoFormat = QueryVideoFormat;
  api.queryAudioFormat = QueryAudioFormat;
  api.queryVideoFormatID = QueryVideoFormatID;
  api.getVideoFormatByID = GetVideoFormatByID;
}

}  // namespace vs_core
