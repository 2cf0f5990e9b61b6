/*
 * Turns each row of correction::kFilterParameters into a ParameterNote. The default becomes text
 * through the DefaultText overload that matches the variant's held type. The meaning is extended
 * with its keywords and, for a limited-range parameter, the level such a stream takes, and the
 * manual paragraph gets the same default filled in. FindNote then looks notes up by name the way
 * script names compare.
 */
#include "command/parameter_notes.h"

#include <cstdio>
#include <optional>
#include <variant>

#include "command/word_list.h"
#include "correction/limited_range.h"
#include "script_names/ascii_case.h"

namespace tonewright {

namespace {

// A keyword default is printed exactly as the table spells it.
std::string DefaultText(const char* keyword) {
  return keyword;
}
std::string DefaultText(int32_t value) {
  return std::to_string(value);
}

// An angle as a script would write it: six significant digits, so 0.14f
// reads "0.14" rather than the 0.14000000059604645 it widens to.
std::string DefaultText(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}

// The manual's paragraph with its default in place: "Default 0, or 16 for a
// limited-range stream."
std::string ManualParagraph(std::string paragraph, const std::string& default_text,
                            std::optional<int32_t> limited_level) {
  std::string value = default_text;
  if (limited_level)
    value += ", or " + std::to_string(*limited_level) + " for a limited-range stream";
  const std::string place = "@DEFAULT@";
  // Only the first @DEFAULT@ is replaced. A paragraph without one makes find return npos, and
  // replace then throws std::out_of_range.
  return paragraph.replace(paragraph.find(place), place.size(), value);
}

}  // namespace

ParameterNote NoteOf(const correction::FilterParameter& parameter) {
  // std::visit calls the overload for whichever type the variant holds: const char*, int32_t or
  // float.
  const std::string default_text =
      std::visit([](auto value) { return DefaultText(value); }, parameter.default_value);
  const std::optional<int32_t> limited_level = correction::LimitedRangeLevel(parameter.name);
  std::string meaning = parameter.meaning;
  if (!parameter.keywords.empty()) meaning += ": " + JoinWords(parameter.keywords, ", ", " or ");
  // Only parameters that LimitedRangeLevel gives a level for get the extra clause, e.g. "; 16 for
  // limited-range or untagged YUV".
  if (limited_level) {
    meaning += "; " + std::to_string(*limited_level) + " for limited-range or untagged YUV";
  }
  return {.name = parameter.name,
          .default_text = default_text,
          .meaning = meaning,
          .keywords = parameter.keywords,
          .manual = ManualParagraph(parameter.manual, default_text, limited_level)};
}

std::vector<ParameterNote> ParameterNotes() {
  std::vector<ParameterNote> notes;
  for (const correction::FilterParameter& parameter : correction::kFilterParameters)
    notes.push_back(NoteOf(parameter));
  return notes;
}

// The pointer points into `notes`, so it is valid only while that vector lives unchanged. The
// first match in table order wins.
const ParameterNote* FindNote(const std::vector<ParameterNote>& notes, std::string_view name) {
  for (const ParameterNote& note : notes) {
    if (script_names::EqualsIgnoringAsciiCase(note.name, name)) return &note;
  }
  return nullptr;
}

}  // namespace tonewright
