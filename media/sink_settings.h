// What the caller chooses about an output file: its container, its video
// encoder and that encoder's options, and which kinds of the input's other
// streams to leave out. With the parsers for the words a command line gives.
#ifndef LEVELWISE_MEDIA_SINK_SETTINGS_H
#define LEVELWISE_MEDIA_SINK_SETTINGS_H

#include <string>
#include <utility>
#include <vector>

namespace media {

enum class StreamKind { Video, Audio, Subtitle, Data, Attachment };

struct SinkSettings {
  // An FFmpeg muxer name ("mp4", "matroska", ...) or a file name extension
  // ("mkv"); empty: from the output's name.
  std::string container;
  // An FFmpeg encoder name; empty: the encoder of the input's own codec
  // where the container takes it (libx264, libx265, libvpx-vp9, an AV1
  // encoder, prores_ks, ffv1), at a quality near libx264's crf 18; else
  // libx264 at crf 18 where the container's own video codec is H.264 (mp4,
  // mov, mkv), else the container's own.
  std::string video_codec;
  // KEY=VALUE pairs for the encoder, its private options included (crf,
  // preset, x264-params, ...), applied in order.
  std::vector<std::pair<std::string, std::string>> video_options;
  // Kinds of the input's other streams left out. Other video streams
  // (a second angle, a cover picture) count as Video.
  std::vector<StreamKind> drop;
  // The input's chapters; their times are those of the input's frames.
  bool chapters = true;
  // Encoders that write to the console themselves (x265, SVT-AV1) keep to
  // their warnings and errors, and to their errors alone when quiet.
  bool quiet = false;
  // A sound track of the caller's own (MediaSink::WriteAudio), encoded with
  // the container's audio encoder; none when there are no channels.
  int audio_sample_rate = 48000;
  int audio_channels = 0;
};

// "crf=20" -> {"crf", "20"}; throws UsageError for text with no '=' or an
// empty key.
std::pair<std::string, std::string> ParseVideoOption(const std::string& text);
// "audio", "subtitle", "data", "attachment" (fonts in Matroska) -> that
// kind; "all" -> every kind; throws UsageError naming any other word.
std::vector<StreamKind> ParseDropKinds(const std::string& word);

}  // namespace media

#endif
