/*
 * Parses a parameter signature, a run of type letters each optionally preceded by a bracketed
 * name, into Parameter records; it also names type letters for messages. For example, "c[radius]i"
 * gives an unnamed clip and then an int named radius whose third field is true, because that field
 * records whether a name was given. Any malformed signature yields std::nullopt rather than a
 * partial list.
 */
#include "embedded_host/signature.h"

namespace embedded_host {
namespace {

bool IsType(char c) {
  return c == 'c' || c == 'i' || c == 'f' || c == 's' || c == 'b';
}

}  // namespace

std::optional<std::vector<Parameter>> ParseSignature(std::string_view params) {
  std::vector<Parameter> parameters;
  size_t at = 0;
  while (at < params.size()) {
    std::string name;
    if (params[at] == '[') {
      const size_t close = params.find(']', at);
      // A missing ']' or empty brackets such as "[]" fail, and the check below rejects a name with
      // no type letter after it.
      if (close == std::string_view::npos || close == at + 1) return std::nullopt;
      name = std::string(params.substr(at + 1, close - at - 1));
      at = close + 1;
    }
    if (at >= params.size() || !IsType(params[at])) return std::nullopt;
    parameters.push_back({name, params[at], !name.empty()});
    ++at;
  }
  return parameters;
}

const char* TypeName(char type) {
  switch (type) {
    case 'c':
      return "clip";
    case 'i':
      return "int";
    case 'f':
      return "float";
    case 's':
      return "string";
    case 'b':
      return "bool";
  }
  // Any letter outside the five types, such as 'd' or 'a', is named generically.
  return "value";
}

}  // namespace embedded_host
