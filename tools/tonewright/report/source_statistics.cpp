#include "report/source_statistics.h"

#include <cstddef>

#include "correction/frame_statistics.h"

namespace tonewright {

// Counted straight from the stream layout. A BGRA stream holds its rows top
// first and a host frame bottom first, which no count depends on. A
// YUV4MPEG2 frame of odd size has a chroma column or row that a host frame
// leaves out, so only the first W/2 x H/2 chroma samples are counted, as the
// plug-in counts them.
correction::FrameStatistics SourceStatistics(const stream::StoredFrame& source,
                                             const stream::StreamFormat& format,
                                             correction::MeasureMode mode) {
  const int width = format.size.width;
  const int height = format.size.height;
  const uint8_t* bytes = source.bytes.data();
  if (format.kind == stream::StreamKind::Bgra) {
    return correction::RGB32Statistics(bytes, ptrdiff_t{width} * 4, width, height, mode);
  }
  const uint8_t* u_rows = bytes + format.LumaBytes();
  const uint8_t* v_rows = u_rows + format.ChromaBytes();
  correction::FrameStatistics stats = correction::LumaStatistics(bytes, width, width, height, mode);
  correction::AddChromaRuns(u_rows, format.ChromaWidth(), v_rows, format.ChromaWidth(), width / 2,
                            height / 2, stats);
  return stats;
}

}  // namespace tonewright
