/*
 * Tests how the embedded ScriptEnvironment binds positional and named arguments to a registered
 * signature. It uses a Probe function whose callback returns the bound array unchanged, so each
 * slot can be inspected. Before each test the fixture registers Probe and makes a one-frame 2x2
 * BGR32 source clip. ErrorOf turns a thrown AvisynthError into its message. Further tests cover
 * malformed signatures, ThrowError formatting, interface slots that only raise errors, and strings
 * saved by the environment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "embedded_host/script_environment.h"
#include "support/test_clips.h"

namespace {

using embedded_host::NamedArgument;
using embedded_host::ScriptEnvironment;

// A registered function that hands back the bound argument array.
AVSValue __cdecl EchoArguments(AVSValue args, void*, IScriptEnvironment*) {
  // Returning the array untouched lets a test read exactly what the binder put in each slot,
  // undefined ones included.
  return args;
}

class ArgumentBinding : public testing::Test {
 protected:
  ArgumentBinding() {
    // One required clip, then optional named string, int, float and bool, so a successful call
    // always yields five slots.
    env.AddFunction("Probe", "c[name]s[count]i[ratio]f[flag]b", EchoArguments, nullptr);
    const VideoInfo vi = MakeVideoInfo(VideoInfo::CS_BGR32, 2, 2);
    clip = MakeSource(vi, {RandomFrame(vi, 1)}).clip;
  }

  // Returns an empty string when the call succeeds, so a test expecting a message fails showing ""
  // rather than passing silently.
  std::string ErrorOf(const std::vector<AVSValue>& positional,
                      const std::vector<NamedArgument>& named = {},
                      const char* function = "Probe") {
    try {
      env.Call(function, positional, named);
    } catch (const AvisynthError& error) {
      return error.msg;
    }
    return "";
  }

  ScriptEnvironment env;
  PClip clip;
};

TEST_F(ArgumentBinding, PositionalAndNamedArgumentsFillTheirPlaces) {
  // "probe" and "RATIO" differ in case from the registration, so this shows names match without
  // regard to case; the int 3 is accepted for the float ratio.
  const AVSValue args = env.Call("probe", {AVSValue(clip), AVSValue("text")},
                                 {{"RATIO", AVSValue(3)}, {"flag", AVSValue(true)}});
  ASSERT_EQ(args.ArraySize(), 5);
  EXPECT_TRUE(args[0].IsClip());
  EXPECT_STREQ(args[1].AsString(""), "text");
  // count was given neither positionally nor by name, so its slot stays undefined.
  EXPECT_FALSE(args[2].Defined());
  EXPECT_EQ(args[3].AsFloat(0.0f), 3.0);
  EXPECT_TRUE(args[4].AsBool(false));
}

// One wrong set of named arguments: a label printed on failure, the arguments, and the exact
// message expected.
struct BindingError {
  const char* what;
  std::vector<NamedArgument> named;
  const char* message;
};

TEST_F(ArgumentBinding, MistakesAreNamedInTheError) {
  // Every case passes the clip positionally so only the named part is wrong; 2.5 is refused for an
  // int, while an int for a float is accepted above, and "count" with "Count" counts as the same
  // name twice.
  const std::vector<BindingError> cases = {
      {"unknown name", {{"colour", AVSValue(1)}}, "Probe: there is no argument named \"colour\""},
      {"string for int", {{"count", AVSValue("3")}}, "Probe: argument \"count\" must be an int"},
      {"float for int", {{"count", AVSValue(2.5)}}, "Probe: argument \"count\" must be an int"},
      {"int for string", {{"name", AVSValue(3)}}, "Probe: argument \"name\" must be a string"},
      {"int for bool", {{"flag", AVSValue(1)}}, "Probe: argument \"flag\" must be a bool"},
      {"given twice",
       {{"count", AVSValue(1)}, {"Count", AVSValue(2)}},
       "Probe: argument \"count\" is given twice"},
  };
  for (const BindingError& error : cases) {
    EXPECT_EQ(ErrorOf({AVSValue(clip)}, error.named), error.message) << error.what;
  }
}

TEST_F(ArgumentBinding, MissingOrWrongClipAndUnknownFunctionAreErrors) {
  EXPECT_EQ(ErrorOf({}), "Probe: argument 1 (clip) is required");
  EXPECT_EQ(ErrorOf({AVSValue(5)}), "Probe: argument 1 must be a clip");
  // An unknown function's message has no function-name prefix.
  EXPECT_EQ(ErrorOf({AVSValue(clip)}, {}, "Nothing"), "there is no function named \"Nothing\"");
  // Six values against five slots; the message reports both counts.
  EXPECT_EQ(ErrorOf({AVSValue(clip), AVSValue("a"), AVSValue(1), AVSValue(1.0), AVSValue(true),
                     AVSValue(1)}),
            "Probe: too many arguments (6 given, at most 5)");
}

// The interface's own call: arguments as one array, a name (or null) for each.
TEST_F(ArgumentBinding, TheInterfacesInvokeBindsNamesLikeAScript) {
  const AVSValue given[] = {AVSValue(clip), AVSValue(4)};
  // One entry per element of given; null marks a positional argument.
  const char* const names[] = {nullptr, "count"};
  IScriptEnvironment& interface = env;
  const AVSValue args = interface.Invoke("Probe", AVSValue(given, 2), names);
  EXPECT_TRUE(args[0].IsClip());
  // count went to its own slot, so the name slot between stays undefined.
  EXPECT_FALSE(args[1].Defined());
  EXPECT_EQ(args[2].AsInt(0), 4);
  // Through Invoke an unknown function raises NotFound, whereas Call reports it as an
  // AvisynthError.
  EXPECT_THROW(interface.Invoke("Nothing", AVSValue(given, 2)), IScriptEnvironment::NotFound);
}

TEST(Signature, MalformedSignaturesAreRefused) {
  ScriptEnvironment env;
  // An unclosed bracket, an empty name, an unknown type letter, and a name with no type after it.
  for (const char* params : {"c[name", "c[]i", "cx", "c[name]"}) {
    EXPECT_THROW(env.AddFunction("Bad", params, EchoArguments, nullptr), AvisynthError) << params;
  }
  // A refused signature leaves nothing registered.
  EXPECT_TRUE(env.Functions().empty());
}

TEST(ThrowError, FormatsTheMessageAndKeepsItAlive) {
  ScriptEnvironment env;
  const char* message = nullptr;
  try {
    env.ThrowError("%s failed at frame %d", "Levelwise", 12);
  } catch (const AvisynthError& error) {
    message = error.msg;
  }
  // message is read after the catch block has ended, so this checks the formatted text outlives
  // the exception object.
  EXPECT_STREQ(message, "Levelwise failed at frame 12");
}

// Operations a plug-in here never needs still have their slots, so that the
// ones it does call sit where a real host has them; they fail plainly.
TEST(UnsupportedOperations, RaiseAnErrorNamingTheOperation) {
  ScriptEnvironment env;
  IScriptEnvironment& interface = env;
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"GetVar", [&] { interface.GetVar("x"); }},
      {"MakeWritable", [&] { interface.MakeWritable(nullptr); }},
      {"PlanarChromaAlignment",
       [&] { interface.PlanarChromaAlignment(IScriptEnvironment::PlanarChromaAlignmentOn); }},
      {"GetVarDef", [&] { interface.GetVarDef("x"); }},
  };
  for (const auto& [name, call] : calls) {
    try {
      call();
      // Any of these returning normally counts as a failure.
      ADD_FAILURE() << name << " returned";
    } catch (const AvisynthError& error) {
      EXPECT_EQ(std::string(error.msg),
                std::string(name) + " is not supported by the embedded host");
    }
  }
}

TEST(SavedStrings, OutliveTheCallAndHonourALength) {
  ScriptEnvironment env;
  const char* whole = env.SaveString("levels");
  const char* part = env.SaveString("levels", 3);
  const char* formatted = env.Sprintf("%s %d", "frame", 7);
  // whole and part are read after later saves, so each saved string stays valid past its own call;
  // length 3 keeps "lev".
  EXPECT_STREQ(whole, "levels");
  EXPECT_STREQ(part, "lev");
  EXPECT_STREQ(formatted, "frame 7");
}

}  // namespace
