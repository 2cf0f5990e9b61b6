// What the tool says of the filter's parameters beyond what the plug-in
// registers: each one's default and meaning for the help, the keywords a
// string takes, and its paragraph in the manual page, made from the
// filter's table of parameters (correction/filter_parameters.h), with the
// levels a limited-range stream takes. The plug-in's registered signature
// stays the authority on which parameters exist and of what type.
#ifndef LEVELWISE_TONEWRIGHT_COMMAND_PARAMETER_NOTES_H
#define LEVELWISE_TONEWRIGHT_COMMAND_PARAMETER_NOTES_H

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "correction/filter_parameters.h"

namespace tonewright {

struct ParameterNote {
  std::string_view name;  // as the filter registers it
  std::string default_text;
  std::string meaning;                         // the help's line
  std::span<const char* const> keywords = {};  // the words a string value is one of
  std::string manual;                          // the manual page's paragraph, in roff
};

// What the tool says of one parameter of the table.
ParameterNote NoteOf(const correction::FilterParameter& parameter);

// One for each parameter of the filter, in the table's order.
std::vector<ParameterNote> ParameterNotes();

// The note of the parameter of that name, as script names compare; or null.
const ParameterNote* FindNote(const std::vector<ParameterNote>& notes, std::string_view name);

}  // namespace tonewright

#endif
