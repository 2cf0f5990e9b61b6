#include "expected_output.h"

#include <numeric>

#include "support/loaded_plugin.h"
#include "support/test_clips.h"

using embedded_host::FramePlanes;

namespace {

// The host frame holds W/2 x H/2 of the stream's ceil(W/2) x ceil(H/2)
// chroma samples.
Bytes HostChroma(const Y4mClip& clip, const Bytes& frame, size_t offset) {
  Bytes plane;
  for (int y = 0; y < clip.height / 2; ++y) {
    const auto row = frame.begin() + static_cast<ptrdiff_t>(offset) + y * clip.ChromaWidth();
    plane.insert(plane.end(), row, row + clip.width / 2);
  }
  return plane;
}

// The output chroma: the filter's samples, and the stream's extra column and
// row as the input had them.
void AppendStreamChroma(const Y4mClip& clip, const Bytes& filtered, const Bytes& source,
                        size_t offset, std::string& out) {
  const int cw = clip.ChromaWidth();
  const int host_width = clip.width / 2;
  for (int y = 0; y < clip.height / 2; ++y) {
    out.append(filtered.begin() + y * host_width, filtered.begin() + (y + 1) * host_width);
    if (cw > host_width) out.push_back(static_cast<char>(source[offset + y * cw + cw - 1]));
  }
  if (clip.ChromaHeight() > clip.height / 2) {
    const auto row =
        source.begin() + static_cast<ptrdiff_t>(offset) + (clip.ChromaHeight() - 1) * cw;
    out.append(row, row + cw);
  }
}

// Host RGB32 frames hold the bottom row first.
Bytes FlipRows(const Bytes& rows, int row_bytes) {
  Bytes flipped;
  for (size_t end = rows.size(); end > 0; end -= static_cast<size_t>(row_bytes))
    flipped.insert(flipped.end(), rows.begin() + static_cast<ptrdiff_t>(end) - row_bytes,
                   rows.begin() + static_cast<ptrdiff_t>(end));
  return flipped;
}

}  // namespace

std::vector<int> StreamOrder(int count) {
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

std::string ExpectedY4m(const Y4mClip& clip, const std::vector<int>& order,
                        const NamedArguments& named) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_YV12, clip.width, clip.height);
  const size_t luma = static_cast<size_t>(clip.width) * clip.height;
  const size_t chroma = static_cast<size_t>(clip.ChromaWidth()) * clip.ChromaHeight();
  std::vector<FramePlanes> frames;
  for (const Bytes& frame : clip.frames) {
    frames.push_back({Bytes(frame.begin(), frame.begin() + static_cast<ptrdiff_t>(luma)),
                      HostChroma(clip, frame, luma), HostChroma(clip, frame, luma + chroma)});
  }
  const PClip filter = Levelwise(MakeSource(vi, frames).clip, named);
  std::string out = clip.HeaderLine() + "\n";
  for (int n : order) {
    const FramePlanes planes = ReadPlanes(filter->GetFrame(n, &Plugin().env), vi);
    const Bytes& source = clip.frames[n];
    out += "FRAME" +
           (static_cast<size_t>(n) < clip.frame_params.size() ? clip.frame_params[n] : "") + "\n";
    out.append(planes[0].begin(), planes[0].end());
    AppendStreamChroma(clip, planes[1], source, luma, out);
    AppendStreamChroma(clip, planes[2], source, luma + chroma, out);
  }
  return out;
}

std::string ExpectedBgra(const BgraClip& clip, const std::vector<int>& order,
                         const NamedArguments& named) {
  const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, clip.width, clip.height);
  std::vector<FramePlanes> frames;
  for (const Bytes& frame : clip.frames)
    frames.push_back({FlipRows(frame, clip.width * 4), {}, {}});
  const PClip filter = Levelwise(MakeSource(vi, frames).clip, named);
  std::string out;
  for (int n : order) {
    const Bytes rows =
        FlipRows(ReadPlanes(filter->GetFrame(n, &Plugin().env), vi)[0], clip.width * 4);
    out.append(rows.begin(), rows.end());
  }
  return out;
}
