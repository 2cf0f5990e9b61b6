/*
 * Builds the bytes the tool should write for a clip. Each frame, in the given order, is split into
 * the planes the host sees, run through the reference filter with the settings taken from the
 * named arguments, and laid back out in the stream's own format. For Y4M, the host's chroma planes
 * leave out the stream's odd last column and row, and those samples are copied back unfiltered
 * from the source. The header is rewritten so that it always names a colour range.
 */
#include "expected_output.h"

#include <gtest/gtest.h>

#include <numeric>

#include "end_to_end/reference_filter.h"

using embedded_host::FramePlanes;

namespace {

std::string ToLower(std::string text) {
  for (char& c : text) {
    // Only ASCII letters are lowered, whatever the locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The settings the plug-in reads from `named`, a float argument in the
// single precision the host passes.
ReferenceSettings SettingsOf(const NamedArguments& named) {
  ReferenceSettings settings;
  for (const auto& [name, value] : named) {
    if (name == "p") {
      settings.p = value.AsString("");
    } else if (name == "min") {
      settings.min = value.AsInt(0);
    } else if (name == "max") {
      settings.max = value.AsInt(0);
    } else if (name == "dynamicity") {
      settings.dynamicity = value.AsInt(0);
    } else if (name == "scene") {
      settings.scene = value.AsInt(0);
    } else if (name == "start") {
      settings.start = value.AsInt(0);
    } else if (name == "end") {
      settings.end = value.AsInt(0);
    } else if (name == "start_angle") {
      settings.start_angle = value.AsFloat(0);
    } else if (name == "end_angle") {
      settings.end_angle = value.AsFloat(0);
    } else {
      // An unknown name fails the test, but the loop goes on and that setting keeps its default.
      ADD_FAILURE() << "the reference filter has no setting " << name;
    }
  }
  return settings;
}

// The host frame holds W/2 x H/2 of the stream's ceil(W/2) x ceil(H/2)
// chroma samples.
Bytes HostChroma(const Y4mClip& clip, const Bytes& frame, size_t offset) {
  Bytes plane;
  for (int y = 0; y < clip.height / 2; ++y) {
    // Source rows are ChromaWidth apart. At width 7 the stride is 4 and 3 samples are copied, so
    // each row loses its last sample.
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
    // With an odd width, the row ends with the source's unfiltered last sample.
    if (cw > host_width) out.push_back(static_cast<char>(source[offset + y * cw + cw - 1]));
  }
  // With an odd height, the last stream row, corner sample included, comes whole from the source.
  if (clip.ChromaHeight() > clip.height / 2) {
    const auto row =
        source.begin() + static_cast<ptrdiff_t>(offset) + (clip.ChromaHeight() - 1) * cw;
    out.append(row, row + cw);
  }
}

}  // namespace

std::string OutputHeaderLine(const Y4mClip& clip) {
  const std::string header = clip.HeaderLine();
  std::string kept = "YUV4MPEG2";
  bool said = false;
  size_t start = kept.size();
  // The scan starts after the magic word, so the header must begin with it.
  while (start < header.size()) {
    const size_t from = header.find_first_not_of(' ', start);
    if (from == std::string::npos) break;
    // find gives npos for the last tag; min clamps it to the header's end.
    const size_t end = std::min(header.find(' ', from), header.size());
    const std::string tag = header.substr(from, end - from);
    start = end;
    if (tag.rfind("XCOLORRANGE=", 0) == 0) {
      const std::string value = ToLower(tag.substr(12));
      // The value is matched without regard to case, so XCOLORRANGE=Full counts. Any other value
      // is dropped from kept, and LIMITED takes its place.
      if (value != "limited" && value != "full") continue;
      said = true;
    }
    kept += " " + tag;
  }
  // A recognised range keeps the input header exactly as it was.
  return said ? header : kept + " XCOLORRANGE=LIMITED";
}

std::vector<int> StreamOrder(int count) {
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

std::string ExpectedY4m(const Y4mClip& clip, const std::vector<int>& order,
                        const NamedArguments& named) {
  const size_t luma = static_cast<size_t>(clip.width) * clip.height;
  const size_t chroma = static_cast<size_t>(clip.ChromaWidth()) * clip.ChromaHeight();
  // false makes the filter work on three planar YUV planes.
  ReferenceFilter reference(SettingsOf(named), false, clip.width, clip.height);
  std::string out = OutputHeaderLine(clip) + "\n";
  for (int n : order) {
    const Bytes& source = clip.frames[n];
    const FramePlanes planes = reference.Process(
        {Bytes(source.begin(), source.begin() + static_cast<ptrdiff_t>(luma)),
         HostChroma(clip, source, luma), HostChroma(clip, source, luma + chroma)});
    // Frame parameters are looked up by stream index, so a repeated frame repeats them. A frame
    // past the list gets a bare FRAME line.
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
  // true selects BGRA: one packed plane, with the chroma slots left empty.
  ReferenceFilter reference(SettingsOf(named), true, clip.width, clip.height);
  std::string out;
  for (int n : order) {
    const Bytes rows = reference.Process({clip.frames[n], {}, {}})[0];
    out.append(rows.begin(), rows.end());
  }
  return out;
}
