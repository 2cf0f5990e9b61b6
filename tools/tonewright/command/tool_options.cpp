/*
 * Holds the table of every tool option in help order and derives the per-build views from it.
 * ToolOptions() copies, once, the rows this build can read. FindToolOption searches only that
 * filtered list. IsMissingVideoFileOption searches the full table, so a caller can tell an option
 * this build lacks from an unknown one. ValueText gives the value shown after an option's name in
 * the help.
 */
#include "command/tool_options.h"

#include <vector>

#include "command/word_list.h"

namespace tonewright {

namespace {

using Id = ToolOptionId;

// Row order is the order of the help and of the lookups. Fields a row leaves out take ToolOption's
// defaults. A row with neither a placeholder nor keywords (quiet, help, version) takes no value,
// per TakesValue. Help strings break lines with '\n', which OptionLines indents under the first
// line; manual strings are roff. Adding an id means adding a row here and handling it wherever
// ToolOptionId is read.
constexpr ToolOption kOptions[] = {
    {.id = Id::Format,
     .name = "format",
     .keywords = kStreamKindKeywords,
     .help = "stream format, in and out (default y4m: YUV4MPEG2 4:2:0,\n"
             "4:2:2, 4:4:4 or mono at 8 to 16 bits; bgra: raw 4-byte\n"
             "B,G,R,A pixels, top row first)",
     .manual = R"(Stream format, in and out.
.B y4m
(the default) is YUV4MPEG2 4:2:0, 4:2:2, 4:4:4 or monochrome at 8 to 16
bits, written as it came;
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
    {.id = Id::VideoStream,
     .name = "video-stream",
     .placeholder = "N",
     .video_files = true,
     .help = "a video file's stream to correct, numbered as ffprobe\n"
             "numbers streams (default: the first video stream)",
     .manual = R"(The stream of a video file INPUT to correct, numbered as
.BR ffprobe (1)
numbers streams. Default: the first video stream that is not a cover picture.)"},
    {.id = Id::MaxFrameSize,
     .name = "max-frame-size",
     .placeholder = "WxH",
     .video_files = true,
     .help = "the largest frames a video file may have: W wide, H tall\n"
             "and WxH pixels (default 16384 on a side, 33554432 pixels)",
     .manual = R"(The largest frames a video file INPUT may have: W wide, H tall and W times H
pixels. A file that states larger frames is refused before any is decoded,
since its frames would take gigabytes. Default: 16384 on a side and
33554432 pixels, which 8K UHD (7680x4320) fits.)"},
    {.id = Id::Container,
     .name = "container",
     .placeholder = "NAME",
     .video_files = true,
     .help = "OUTPUT's container, an FFmpeg muxer name such as mp4 or\n"
             "matroska (default: from OUTPUT's name)",
     .manual = R"(The container of a video file OUTPUT: an FFmpeg muxer name such as
.BR mp4 ,
.B matroska
or
.BR mov .
Default: told by OUTPUT's name.)"},
    {.id = Id::VideoCodec,
     .name = "video-codec",
     .placeholder = "NAME",
     .video_files = true,
     .help = "the video encoder, an FFmpeg encoder name such as libx264\n"
             "or ffv1 (default: the input's own codec where the container\n"
             "takes it, at the input's depth; else libx264 at crf 18)",
     .manual = R"(The video encoder of a video file OUTPUT: an FFmpeg encoder name such as
.B libx264
or
.B ffv1
(lossless). Default: the encoder of the input's own codec where the container
takes it (libx264, libx265, libvpx\-vp9, an AV1 encoder, prores_ks, ffv1), at
the input's depth and a quality near libx264's crf 18; otherwise libx264 at
crf 18 where the container takes H.264 (mp4, mov, mkv), else the container's
own.)"},
    {.id = Id::VideoOption,
     .name = "video-option",
     .placeholder = "KEY=VALUE",
     .repeatable = true,
     .video_files = true,
     .help = "an option for the video encoder, such as crf=20 or\n"
             "preset=slow; may be given more than once",
     .manual = R"(An option for the video encoder, such as
.BR crf=20 ,
.B preset=slow
or
.BR x264\-params=... ,
its private options included. May be given more than once; a key the encoder
does not have is an error.)"},
    {.id = Id::DropStreams,
     .name = "drop-streams",
     .keywords = kDropKeywords,
     .repeatable = true,
     .video_files = true,
     .help = "leave the input's other streams of this kind out of a video\n"
             "file OUTPUT (default: every stream is copied); repeatable",
     .manual = R"(Leave a video file INPUT's other streams of this kind out of OUTPUT. By
default every other stream (sound, subtitles, data, attachments) is copied
packet for packet, as the ffmpeg program copies them, and one the container
cannot hold stops the run before anything is written.
.B all
also leaves the chapters out. May be given more than once.)"},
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
The input is read only as far as the highest frame named. A video file
OUTPUT then holds the video alone, its frames one frame period apart: an input
with other streams or chapters needs
.BR "\-\-drop\-streams all" .)"},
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
     .help = "no progress line on a terminal, and no notes (the output\n"
             "levels of a limited-range input, a conversion)",
     .manual = R"(No progress line (one is shown only when standard error is a terminal), and no
notes: about a limited-range input, or a video file's frames converted for the
filter or the encoder.)"},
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

// The returned span refers to a function-local static vector, so it stays valid for the rest of
// the program. The vector is built on the first call only, and C++ makes that initialisation
// happen once even if threads race to it.
std::span<const ToolOption> ToolOptions() {
  static const std::vector<ToolOption> options = [] {
    std::vector<ToolOption> kept;
    for (const ToolOption& option : kOptions) {
      // kVideoFiles is a compile-time constant: a build with FFmpeg keeps every row, and one
      // without drops each row marked video_files.
      if (kVideoFiles || !option.video_files) kept.push_back(option);
    }
    return kept;
  }();
  return options;
}

// The comparison is exact and case-sensitive on the long name without dashes, so the caller strips
// "--" first. A video-file option returns null in a build without FFmpeg, because only the
// filtered list is searched.
const ToolOption* FindToolOption(std::string_view name) {
  for (const ToolOption& option : ToolOptions()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// This reads kOptions rather than ToolOptions(), because the filtered list no longer holds the
// rows it looks for. In a build with FFmpeg it is always false, and a name in no row is false too.
bool IsMissingVideoFileOption(std::string_view name) {
  for (const ToolOption& option : kOptions) {
    if (option.name == name) return option.video_files && !kVideoFiles;
  }
  return false;
}

// Keywords take precedence over the placeholder: --format gives "y4m|bgra", --size gives "WxH",
// and --quiet gives an empty string.
std::string ValueText(const ToolOption& option) {
  if (!option.keywords.empty()) return JoinWords(option.keywords, "|");
  return std::string(option.placeholder);
}

}  // namespace tonewright
