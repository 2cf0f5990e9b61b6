#include "command/tool_options.h"

#include "command/word_list.h"

namespace tonewright {

namespace {

using Id = ToolOptionId;

constexpr ToolOption kOptions[] = {
    {.id = Id::Format,
     .name = "format",
     .keywords = kStreamKindKeywords,
     .help = "stream format, in and out (default y4m: YUV4MPEG2 4:2:0\n"
             "8-bit; bgra: raw 4-byte B,G,R,A pixels, top row first)",
     .manual = R"(Stream format, in and out.
.B y4m
(the default) is YUV4MPEG2 4:2:0 8\-bit;
.B bgra
is raw frames of 4 bytes per pixel, B, G, R, A, top row first.)"},
    {.id = Id::Size,
     .name = "size",
     .placeholder = "WxH",
     .help = "frame size of a bgra stream",
     .manual = "Frame size of a bgra stream (required with it)."},
    {.id = Id::Fps,
     .name = "fps",
     .placeholder = "RATE",
     .help = "frame rate of a bgra stream: N, N/D or a decimal such as\n"
             "29.97, read exactly (2997/100); default 25",
     .manual = R"(Frame rate of a bgra stream: N, N/D, or a decimal such as 29.97, which is
read exactly (2997/100). Default 25.)"},
    {.id = Id::Order,
     .name = "order",
     .placeholder = "LIST",
     .help = "request and write frames in this order, e.g. 0-99,5,5\n"
             "(ranges may run backwards: 9-0); default: stream order.\n"
             "The input is read only as far as the highest frame named.",
     .manual = R"(Request and write frames in this order: frame numbers and ranges,
comma\-separated, such as
.B 0\-99,5,5
or
.BR 99\-0 .
The input is read only as far as the highest frame named.)"},
    {.id = Id::Report,
     .name = "report",
     .placeholder = "FILE",
     .names_file = true,
     .help = "a CSV line per frame request: the frame's own levels, whether\n"
             "it started a scene, the black point and gain it was written\n"
             "with, and whether it was corrected ('-': standard output)",
     .manual = R"(A CSV line per frame request: the frame's own levels, whether it started a
scene, the black point and gain it was written with, and whether it was
corrected.
.B \-
is standard output, unless the frames go there.)"},
    {.id = Id::Plot,
     .name = "plot",
     .placeholder = "FILE.png",
     .names_file = true,
     .help = "the same run drawn over time, 1200x600",
     .manual = "The same run drawn over time, 1200x600."},
    {.id = Id::Plugin,
     .name = "plugin",
     .placeholder = "PATH",
     .names_file = true,
     .help = "the plug-in library to load",
     .manual = R"(The plug-in library to load. Without it the tool looks where the install put
the library, relative to its own folder.)"},
    {.id = Id::Quiet,
     .name = "quiet",
     .short_name = 'q',
     .help = "no progress line on a terminal, and no note about the\n"
             "output levels of a limited-range stream",
     .manual = R"(No progress line (one is shown only when standard error is a terminal), and no
note about a limited-range input.)"},
    {.id = Id::Help,
     .name = "help",
     .short_name = 'h',
     .help = "this text",
     .manual = R"(Usage, and the parameters the plug-in registers, with types, defaults and
meanings. Works without a plug-in too, and then says where the tool looked.)"},
    {.id = Id::Version,
     .name = "version",
     .help = "the tool's version and the plug-in it loads",
     .manual = "The tool's version, and the plug-in it loads with its description."},
};

}  // namespace

std::span<const ToolOption> ToolOptions() {
  return kOptions;
}

const ToolOption* FindToolOption(std::string_view name) {
  for (const ToolOption& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string ValueText(const ToolOption& option) {
  if (!option.keywords.empty()) return JoinWords(option.keywords, "|");
  return std::string(option.placeholder);
}

}  // namespace tonewright
