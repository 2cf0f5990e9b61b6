/*
 * Tests BindFilterArguments, which turns command-line options into named script arguments typed by
 * a registered signature, and MeasureKeywordWarning, which checks the p keyword. The fixture
 * registers Probe, whose callback only echoes its arguments, so binding depends on Probe's
 * signature. Bind looks Probe up on each call. ErrorOf returns the UsageError message, or an empty
 * string when binding succeeds. The cases cover typed conversion, name matching, errors that name
 * the option, and which keywords draw a warning.
 */
#include "filter/option_arguments.h"

#include <gtest/gtest.h>

#include "shared/tool_error.h"

namespace tonewright {
namespace {

using embedded_host::NamedArgument;

// Registered only so that Probe has a signature to bind against; it hands its arguments back
// unchanged.
AVSValue __cdecl EchoArguments(AVSValue args, void*, IScriptEnvironment*) {
  return args;
}

class FilterArguments : public testing::Test {
 protected:
  FilterArguments() {
    // In the signature, c is the unnamed clip and each bracketed name is an optional named
    // parameter followed by its type letter: i int, f float, s string, b bool, c clip. The
    // clip-typed other exercises a type the command line cannot supply.
    env.AddFunction("Probe", "c[count]i[ratio]f[name]s[flag]b[start_angle]f[other]c", EchoArguments,
                    nullptr);
  }

  std::vector<NamedArgument> Bind(const std::vector<FilterOption>& options) {
    return BindFilterArguments(*env.FindFunction("Probe"), options, env);
  }

  std::string ErrorOf(const std::vector<FilterOption>& options) {
    try {
      Bind(options);
    } catch (const UsageError& error) {
      return error.what();
    }
    // An empty string means no UsageError was thrown, so a case expecting a message fails by
    // comparing against it.
    return "";
  }

  embedded_host::ScriptEnvironment env;
};

TEST_F(FilterArguments, ValuesAreReadAsTheDeclaredTypes) {
  // Option names match without regard to case and with a hyphen read as an underscore: COUNT binds
  // count, start-angle binds start_angle.
  const auto named = Bind({{"COUNT", "-7"},
                           {"ratio", "2"},
                           {"start-angle", "0.14"},
                           {"name", "x y"},
                           {"flag", "False"}});
  // The bound list keeps the order the options were given in, not the signature's: start_angle is
  // third here but last in Probe's signature.
  ASSERT_EQ(named.size(), 5u);
  EXPECT_EQ(named[0].name, "count");
  EXPECT_TRUE(named[0].value.IsInt());
  EXPECT_EQ(named[0].value.AsInt(0), -7);
  EXPECT_TRUE(named[1].value.IsInt()) << "a whole number stays an int, as in a script";
  EXPECT_EQ(named[1].value.AsFloat(0.0f), 2.0);
  EXPECT_EQ(named[2].name, "start_angle");
  // The float is held in single precision, so it equals 0.14f widened to double, not the double
  // 0.14.
  EXPECT_EQ(named[2].value.AsFloat(0.0f), static_cast<double>(0.14f));
  EXPECT_STREQ(named[3].value.AsString(""), "x y");
  EXPECT_TRUE(named[4].value.IsBool());
  // AsBool falls back to its default of true only for a non-bool, so a false result shows "False"
  // was read as false.
  EXPECT_FALSE(named[4].value.AsBool(true));
}

struct BindingError {
  std::vector<FilterOption> options;
  const char* message;
};

TEST_F(FilterArguments, MistakesNameTheOption) {
  // An int beyond 32 bits (3000000000 > 2147483647) and a float beyond single range (1e39 > about
  // 3.4e38) are refused like malformed text. A repeat whose case differs counts as the same
  // option, and each message names the option in lower case.
  const std::vector<BindingError> cases = {
      {{{"colour", "3"}}, "unknown option --colour (see --help)"},
      {{{"count", std::nullopt}}, "--count needs a value"},
      {{{"count", "1e3"}}, "--count takes an int, not \"1e3\""},
      {{{"count", "3000000000"}}, "--count takes an int, not \"3000000000\""},
      {{{"count", ""}}, "--count takes an int, not \"\""},
      {{{"ratio", "nan"}}, "--ratio takes a float, not \"nan\""},
      {{{"ratio", "1e39"}}, "--ratio takes a float, not \"1e39\""},
      {{{"flag", "1"}}, "--flag takes a bool, not \"1\""},
      {{{"other", "x"}}, "--other takes a clip, which the command line cannot give"},
      {{{"count", "1"}, {"Count", "2"}}, "--count is given twice"},
  };
  for (const BindingError& c : cases)
    EXPECT_EQ(ErrorOf(c.options), c.message);
}

struct KeywordCase {
  const char* keyword;
  bool warned;
};

TEST_F(FilterArguments, OnlyAnUnknownMeasureKeywordIsWarnedAbout) {
  // Keywords match without regard to case but otherwise exactly: a misspelling, an empty string or
  // a trailing space each draw a warning.
  const std::vector<KeywordCase> cases = {{"max", false},   {"AVERAGE", false}, {"Median", false},
                                          {"medain", true}, {"", true},         {"max ", true}};
  for (const KeywordCase& c : cases) {
    const std::vector<NamedArgument> named = {{"p", AVSValue(c.keyword)}};
    EXPECT_EQ(MeasureKeywordWarning(named).has_value(), c.warned) << '"' << c.keyword << '"';
  }
  // With no p argument at all there is nothing to warn about.
  EXPECT_FALSE(MeasureKeywordWarning({}));
}

}  // namespace
}  // namespace tonewright
