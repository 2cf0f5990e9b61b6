// A whole tonewright run on fuzzed input and a fuzzed command line: the
// stream format and size, the rate, an --order list, the filter's options as
// text (known names, misspelt ones, any values), and now and then a report
// and a plot; the input comes through a seekable file or a pipe, the frames
// go to a file in a scratch folder. Checked: no crash and no sanitizer
// report, every frame and clip released, and nothing left behind in the
// folder but the files the run was asked to write (no temporary, no spool).
#include <dirent.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "avisynth.h"
#include "command/command_line.h"
#include "embedded_host/live_objects.h"
#include "fuzz_input.h"
#include "memory_input.h"
#include "run_tonewright.h"
#include "shared/tool_error.h"

namespace {

using fuzz::FuzzInput;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "tool_fuzzer: %s\n", what.c_str());
  std::abort();
}

// The run's scratch folder, made once and removed at exit; spool files go
// there too.
const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tonewright-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) Fail("cannot make a scratch folder");
    setenv("TMPDIR", pattern, 1);
    return std::string(pattern);
  }();
  static const bool removed_at_exit = std::atexit([] { rmdir(Folder().c_str()); }) == 0;
  (void)removed_at_exit;
  return folder;
}

std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  DIR* folder = opendir(Folder().c_str());
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  return names;
}

// Text from a few characters that command-line values are made of, so that
// numbers, ranges and sizes turn up often; or any bytes.
std::string Value(FuzzInput& in) {
  if (in.In(0, 3) == 0) {
    std::string any = in.Bytes(8);
    return any.substr(0, any.find('\0'));
  }
  static const char kAlphabet[] = "0123456789-,x/.e";
  std::string text;
  for (int64_t length = in.In(0, 8); length > 0; --length)
    text += kAlphabet[in.In(0, sizeof kAlphabet - 2)];
  return text;
}

// The arguments; the last two are INPUT, left empty for the caller to name,
// and OUTPUT.
std::vector<std::string> CommandLine(FuzzInput& in) {
  std::vector<std::string> args = {"--quiet", "--plugin", LEVELWISE_PLUGIN_PATH};
  switch (in.In(0, 3)) {
    case 1:
      args.insert(args.end(), {"--format", "y4m"});
      break;
    case 2:
      args.insert(args.end(), {"--format", "bgra"});
      break;
    case 3:
      args.insert(args.end(), {"--format", Value(in)});
      break;
  }
  if (in.Bool()) {
    const bool plain = in.Bool();
    args.insert(args.end(),
                {"--size", plain ? std::to_string(in.In(0, 40)) + "x" + std::to_string(in.In(0, 40))
                                 : Value(in)});
  }
  if (in.In(0, 3) == 0) args.insert(args.end(), {"--fps", Value(in)});
  if (in.Bool()) args.insert(args.end(), {"--order", Value(in)});
  static const char* const kNames[] = {"p",         "min",   "max",       "dynamicity",
                                       "scene",     "start", "end",       "start_angle",
                                       "end-angle", "Scene", "dynamicty", "gamma"};
  for (const char* name : kNames) {
    if (in.In(0, 3) != 0) continue;
    if (std::string(name) == "p" && in.Bool()) {
      static const char* const kKeywords[] = {"max", "AVERAGE", "median", "avg", ""};
      args.insert(args.end(), {"--p", kKeywords[in.In(0, 4)]});
      continue;
    }
    args.insert(args.end(), {"--" + std::string(name), Value(in)});
  }
  if (in.In(0, 7) == 0) args.insert(args.end(), {"--report", Folder() + "/report.csv"});
  if (in.In(0, 15) == 0) args.insert(args.end(), {"--plot", Folder() + "/plot.png"});
  args.insert(args.end(), {"", Folder() + "/output"});
  return args;
}

// As the tool's main reports a failure: the exit status only matters here.
void Run(const std::vector<std::string>& args) {
  try {
    tonewright::RunTonewright(tonewright::ParseCommandLine(args));
  } catch (const AvisynthError&) {
  } catch (const std::bad_alloc&) {
  } catch (const std::exception&) {
  }
}

void CheckFolder() {
  for (const std::string& name : FolderNames()) {
    if (name != "output" && name != "report.csv" && name != "plot.png") {
      Fail("the run left " + name + " behind");
    }
    unlink((Folder() + "/" + name).c_str());
  }
}

// Every run loads and unloads the plug-in, as the tool does; the fuzzer's
// coverage counters live in the library, so it must stay mapped between runs.
void KeepPlugInLoaded() {
  static void* const kept = dlopen(LEVELWISE_PLUGIN_PATH, RTLD_NOW | RTLD_NODELETE);
  if (!kept) Fail(std::string("cannot load the plug-in: ") + dlerror());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeepPlugInLoaded();
  Folder();
  const long frames_before = embedded_host::LiveFrames();
  const long clips_before = embedded_host::LiveClips();
  FuzzInput in(data, size);
  const bool seekable = in.Bool();
  // The command line comes first; the stream is whatever follows.
  std::vector<std::string> args = CommandLine(in);
  {
    fuzz::MemoryInput input(in.Rest(), seekable);
    args[args.size() - 2] = input.path();
    Run(args);
  }
  if (embedded_host::LiveFrames() != frames_before) Fail("frames were not released");
  if (embedded_host::LiveClips() != clips_before) Fail("clips were not released");
  CheckFolder();
  return 0;
}
