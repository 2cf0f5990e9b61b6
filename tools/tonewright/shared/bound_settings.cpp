#include "shared/bound_settings.h"

#include "script_names/ascii_case.h"

namespace tonewright {

using embedded_host::NamedArgument;
using embedded_host::RegisteredFunction;

namespace {

// The arguments by signature position, as the host binds them for the
// plug-in: the named value, or an undefined one that reads as the default.
class BoundArguments {
 public:
  BoundArguments(const RegisteredFunction& function, const std::vector<NamedArgument>& named)
      : function_(function), named_(named) {}

  const char* String(int position, const char* def) const { return At(position).AsString(def); }
  int Int(int position, int def) const { return At(position).AsInt(def); }
  double Float(int position, float def) const { return At(position).AsFloat(def); }

 private:
  AVSValue At(int position) const {
    const std::string& name = function_.parameters[static_cast<size_t>(position)].name;
    for (const NamedArgument& argument : named_) {
      if (script_names::EqualsIgnoringAsciiCase(argument.name, name)) return argument.value;
    }
    return AVSValue();
  }

  const RegisteredFunction& function_;
  const std::vector<NamedArgument>& named_;
};

}  // namespace

correction::FilterSettings BoundSettings(const RegisteredFunction& function,
                                         const std::vector<NamedArgument>& named) {
  return correction::SettingsFromArguments(BoundArguments(function, named));
}

}  // namespace tonewright
