// The output side of a run: OUTPUT opened, the YUV4MPEG2 header as the input
// had it, then each frame the filter returns, written as one record in the
// input's format straight from the host frame's rows.
#ifndef LEVELWISE_TONEWRIGHT_OUTPUT_OUTPUT_WRITER_H
#define LEVELWISE_TONEWRIGHT_OUTPUT_OUTPUT_WRITER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "avisynth.h"
#include "filter/frame_layout.h"
#include "stream/output_file.h"
#include "stream/stream_format.h"
#include "stream/stream_writer.h"
#include "stream/y4m_header.h"

namespace tonewright {

class OutputWriter {
 public:
  // Throws stream::StreamError when OUTPUT cannot be opened.
  OutputWriter(const std::string& operand, const stream::StreamFormat& format);

  void WriteHeader(const std::optional<stream::Y4mHeader>& header);
  // `source` is the stream frame the filter made `frame` from: it gives the
  // FRAME parameters and the chroma samples a host frame does not hold.
  void WriteFrame(const PVideoFrame& frame, const SourceFrame& source);
  int64_t frames_written() const { return writer_.frames_written(); }

  // Makes what was written the output; throws stream::StreamError when that
  // fails.
  void Commit();
  // Leaves OUTPUT as a failed run must (stream::OutputFile::Abandon) and
  // throws ToolError with `problem` and what became of the output: how many
  // whole frames were written, or that an existing file was left as it was.
  [[noreturn]] void FailAfter(const std::string& problem);

 private:
  stream::OutputFile file_;
  stream::StreamFormat format_;
  stream::StreamWriter writer_;
  std::vector<stream::ConstByteSpan> pieces_;
};

}  // namespace tonewright

#endif
