#include "stream/y4m_header.h"

#include <array>
#include <optional>

#include "stream/stream_error.h"
#include "stream/text.h"

namespace stream {

namespace {

constexpr std::string_view kMagic = "YUV4MPEG2";
// How to turn whatever ffmpeg reads into a stream tonewright takes.
constexpr std::string_view kConvertWith = "ffmpeg -i INPUT -pix_fmt yuv420p -f yuv4mpegpipe -";

// The 8-bit 4:2:0 names, which differ only in where the chroma is sited.
constexpr std::array<std::string_view, 4> kNames420 = {"420", "420jpeg", "420mpeg2", "420paldv"};

struct ChromaName {
  std::string_view name;
  Chroma chroma;
};
// ColourTagValue indexes this array by the Chroma value, so the entries must stay in the enum's
// order. ReadColour tries them as prefixes in this order.
constexpr std::array<ChromaName, 4> kChromaNames = {
    {{"420", Chroma::C420}, {"422", Chroma::C422}, {"444", Chroma::C444}, {"mono", Chroma::Mono}}};

[[noreturn]] void Malformed(const std::string& problem) {
  throw StreamError("malformed YUV4MPEG2 header: " + problem);
}

int ReadDimension(std::string_view tag) {
  // The tag's letter is dropped first, so a bare "W" fails. The range is checked on the 64-bit
  // value before it is narrowed to int.
  const auto value = ParseInteger(tag.substr(1));
  if (!value || *value < 1 || *value > kLargestDimension) {
    Malformed("tag \"" + Printable(tag) + "\" is not a size from 1 to " +
              std::to_string(kLargestDimension));
  }
  return static_cast<int>(*value);
}

Rate ReadRate(std::string_view tag) {
  const size_t colon = tag.find(':');
  // Without a colon, colon - 1 wraps and substr takes the rest, but the denominator stays empty
  // and the tag fails. "F30000:1001" gives 30000:1001. Neither part can be zero.
  const auto numerator = ParseInteger(tag.substr(1, colon - 1));
  const auto denominator =
      colon == std::string_view::npos ? std::nullopt : ParseInteger(tag.substr(colon + 1));
  constexpr int64_t kLargest = 0x7FFFFFFF;
  if (!numerator || !denominator || *numerator < 1 || *denominator < 1 || *numerator > kLargest ||
      *denominator > kLargest) {
    Malformed("frame rate \"" + Printable(tag) + "\" is not F followed by N:D");
  }
  return {static_cast<unsigned>(*numerator), static_cast<unsigned>(*denominator)};
}

// A depth of 9 to 16 bits after the chroma's name: "p10" for YUV, "10"
// for monochrome.
std::optional<int> HighDepth(std::string_view text, bool mono) {
  if (!mono) {
    if (text.empty() || text.front() != 'p') return std::nullopt;
    text.remove_prefix(1);
  }
  const auto bits = ParseInteger(text);
  // Only depths above kLowestBits, up to kHighestBits, pass; "p" alone gives nullopt.
  if (!bits || *bits <= kLowestBits || *bits > kHighestBits) return std::nullopt;
  return static_cast<int>(*bits);
}

void ReadColour(std::string_view value, Y4mHeader& header) {
  // Exact 4:2:0 names come first, so "420jpeg" is not read as "420" with a bad depth suffix.
  for (std::string_view name : kNames420) {
    if (value == name) {
      header.chroma = Chroma::C420;
      header.bits = 8;
      return;
    }
  }
  for (const ChromaName& chroma : kChromaNames) {
    if (value.rfind(chroma.name, 0) != 0) continue;
    const std::string_view rest = value.substr(chroma.name.size());
    const std::optional<int> bits =
        rest.empty() ? std::optional<int>(8) : HighDepth(rest, chroma.chroma == Chroma::Mono);
    // The first name that is a prefix decides: a bad suffix such as "422x" ends the search and
    // throws, without trying later names.
    if (!bits) break;
    header.chroma = chroma.chroma;
    header.bits = *bits;
    return;
  }
  throw StreamError("unsupported YUV4MPEG2 colour format C" + Printable(value) + " (" +
                    DescribeColourFormat(value) +
                    "); tonewright takes 4:2:0, 4:2:2, 4:4:4 and monochrome at 8 to 16 bits "
                    "(C420, C422p10, C444p16, Cmono12, ...); convert it with " +
                    std::string(kConvertWith));
}

std::string DescribeDepth(std::string_view rest) {
  if (rest.empty()) return "";
  // "p10" reads " 10-bit". A 'p' without a number falls through to the quoted form, and "444alpha"
  // describes as "4:4:4 with alpha".
  if (rest.front() == 'p') {
    const auto bits = ParseInteger(rest.substr(1));
    if (bits) return " " + std::to_string(*bits) + "-bit";
  }
  if (rest == "alpha") return " with alpha";
  return " \"" + Printable(rest) + "\"";
}

// Extra spaces between or after tags are tolerated and not repeated.
std::vector<std::string_view> SplitTags(std::string_view text) {
  std::vector<std::string_view> tags;
  size_t at = 0;
  while (at < text.size()) {
    // Doubled or trailing spaces give no empty tags, which ParseY4mHeader needs because it reads
    // tag.front().
    const size_t space = std::min(text.find(' ', at), text.size());
    if (space > at) tags.push_back(text.substr(at, space - at));
    at = space + 1;
  }
  return tags;
}

}  // namespace

std::string DescribeColourFormat(std::string_view value) {
  if (value.rfind("mono", 0) == 0) {
    const std::string_view bits = value.substr(4);
    return bits.empty() ? "monochrome" : "monochrome " + Printable(bits) + "-bit";
  }
  for (std::string_view subsampling : {"420", "422", "444", "411"}) {
    if (value.rfind(subsampling, 0) == 0) {
      const std::string name = {subsampling[0], ':', subsampling[1], ':', subsampling[2]};
      return name + DescribeDepth(value.substr(3));
    }
  }
  return "unknown";
}

Y4mHeader ParseY4mHeader(std::string_view line) {
  // A shorter line yields a shorter substring and fails here, without reading past its end.
  if (line.substr(0, kMagic.size()) != kMagic) {
    throw StreamError(
        "not a YUV4MPEG2 stream: it does not start with \"YUV4MPEG2\"; make one with " +
        std::string(kConvertWith) + ", or give --format bgra --size WxH for raw BGRA frames");
  }
  if (line.size() > kMagic.size() && line[kMagic.size()] != ' ') {
    Malformed("\"YUV4MPEG2\" is not followed by a space");
  }
  // Otherwise the CR would sit inside the last tag's value.
  if (!line.empty() && line.back() == '\r') {
    Malformed("the line ends with CR LF; YUV4MPEG2 lines end with LF alone");
  }
  Y4mHeader header;
  const std::string_view body = line.substr(std::min(line.size(), kMagic.size() + 1));
  for (std::string_view tag : SplitTags(body)) {
    // Tags with other letters are kept unread. A repeated tag overwrites the field, and both
    // copies stay in tags.
    switch (tag.front()) {
      case 'W':
        header.size.width = ReadDimension(tag);
        break;
      case 'H':
        header.size.height = ReadDimension(tag);
        break;
      case 'F':
        header.rate = ReadRate(tag);
        break;
      case 'I':
        header.top_field_first = tag == "It";
        break;
      case 'C':
        ReadColour(tag.substr(1), header);
        break;
    }
    header.tags.emplace_back(tag);
  }
  // ReadDimension never returns 0, so a zero here means no W tag was read.
  if (header.size.width == 0) Malformed("no W (width) tag");
  if (header.size.height == 0) Malformed("no H (height) tag");
  return header;
}

std::string ColourTagValue(Chroma chroma, int bits) {
  const std::string_view name = kChromaNames[static_cast<size_t>(chroma)].name;
  // At 8 bits, 4:2:0 is written as "420jpeg" and the others by bare name. Deeper samples add the
  // depth, with a 'p' except for mono: (C444, 12) gives "444p12".
  if (bits == 8) return chroma == Chroma::C420 ? "420jpeg" : std::string(name);
  return std::string(name) + (chroma == Chroma::Mono ? "" : "p") + std::to_string(bits);
}

std::string FormatY4mHeader(const Y4mHeader& header) {
  std::string line(kMagic);
  for (const std::string& tag : header.tags)
    line += " " + tag;
  return line + "\n";
}

}  // namespace stream
