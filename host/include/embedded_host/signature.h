// The parameter signature language of script functions: `c` clip, `i` int,
// `f` float, `s` string, `b` bool; `[name]` before a type makes the argument
// that follows optional and named.
#ifndef LEVELWISE_EMBEDDED_HOST_SIGNATURE_H
#define LEVELWISE_EMBEDDED_HOST_SIGNATURE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace embedded_host {

struct Parameter {
  std::string name;  // empty for a positional-only parameter
  char type;         // one of c i f s b
  bool optional;
};

// The parameters in order, or nothing when the text is not a signature.
std::optional<std::vector<Parameter>> ParseSignature(std::string_view params);

// "clip", "int", "float", "string" or "bool".
const char* TypeName(char type);

}  // namespace embedded_host

#endif
