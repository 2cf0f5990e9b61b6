/*
 * Turns command-line words into SinkSettings values, throwing UsageError on anything it does not
 * accept.
 */
#include "media/sink_settings.h"

#include "media/media_error.h"

namespace media {

std::pair<std::string, std::string> ParseVideoOption(const std::string& text) {
  // The text splits at the first '=', so "x264-params=a=1:b=2" gives the key "x264-params" and the
  // value "a=1:b=2". "crf=" gives an empty value.
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0)
    throw UsageError("encoder option \"" + text + "\" is not KEY=VALUE");
  return {text.substr(0, equals), text.substr(equals + 1)};
}

std::vector<StreamKind> ParseDropKinds(const std::string& word) {
  if (word == "audio") return {StreamKind::Audio};
  if (word == "subtitle") return {StreamKind::Subtitle};
  if (word == "data") return {StreamKind::Data};
  if (word == "attachment") return {StreamKind::Attachment};
  // "all" includes Video, so other video streams are dropped too.
  if (word == "all") {
    return {StreamKind::Video, StreamKind::Audio, StreamKind::Subtitle, StreamKind::Data,
            StreamKind::Attachment};
  }
  throw UsageError("unknown kind of stream to drop: \"" + word +
                   "\" (audio, subtitle, data, attachment or all)");
}

}  // namespace media
