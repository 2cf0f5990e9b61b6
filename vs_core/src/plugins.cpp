// Plug-ins: loading a library and calling its entry point with the plug-in
// table, configPlugin and registerFunction with their checks, the lookups,
// and invoke, which checks a call's arguments against the function's
// argument string before calling it. The built-in std plug-in offers
// LoadPlugin, as a script loads a library.
#include <cctype>
#include <filesystem>
#include <optional>

#include "core_internals.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vs_core {

namespace {

#ifdef _WIN32
// Returns null on failure; LoadError then gives the reason.
void* OpenLibrary(const std::string& path) {
  return LoadLibraryA(path.c_str());
}
void* FindSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void CloseLibrary(void* library) {
  FreeLibrary(static_cast<HMODULE>(library));
}
// Only the numeric Windows error code is available here, with no text.
std::string LoadError() {
  return "GetLastError() returned " + std::to_string(GetLastError());
}
#else
void* OpenLibrary(const std::string& path) {
  // RTLD_LAZY binds the library's functions when they are first called, not all at load time.
  return dlopen(path.c_str(), RTLD_LAZY);
}
void* FindSymbol(void* library, const char* name) {
  return dlsym(library, name);
}
void CloseLibrary(void* library) {
  dlclose(library);
}
std::string LoadError() {
  const char* text = dlerror();
  // dlerror gives null when nothing has failed since its last call.
  return text ? text : "unknown error";
}
#endif

// Stricter than ValidKey: the first character must be a letter, so "_x" is refused here but is a
// valid map key. isalpha and isalnum follow the current C locale.
bool ValidName(const std::string& name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// Empty fields are kept. For example, "a;;b;" gives {"a","","b",""}, and "" gives {""}.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    // When end is npos, end - start is huge, and substr stops at the end of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Maps an argument-string type name to its property type; an unknown name gives nullopt.
std::optional<int> PropertyType(const std::string& type) {
  static const std::pair<const char*, int> kTypes[] = {
      {"int", ptInt},           {"float", ptFloat},     {"data", ptData},
      {"vnode", ptVideoNode},   {"anode", ptAudioNode}, {"vframe", ptVideoFrame},
      {"aframe", ptAudioFrame}, {"func", ptFunction}};
  for (const auto& [name, value] : kTypes) {
    if (type == name) return value;
  }
  return std::nullopt;
}

// Fills `function` with what its argument string declares; false when the
// string is invalid.
bool ParseArguments(const std::string& arguments, VSPluginFunction& function) {
  // Empty parts are skipped, which allows a trailing ';' such as the one in LoadPlugin's string.
  const std::vector<std::string> parts = Split(arguments, ';');
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    // Any non-empty part after "any" makes the whole string invalid.
    if (function.any) return false;  // "any" must come last
    const std::vector<std::string> fields = Split(parts[i], ':');
    // "any" counts only as a part on its own; "any:int" would declare an ordinary argument named
    // any.
    if (fields.size() == 1 && fields[0] == "any") {
      function.any = true;
      continue;
    }
    // Each part needs at least a valid name and a type, as in "clip:vnode".
    if (fields.size() < 2 || !ValidName(fields[0])) return false;
    DeclaredArgument argument;
    argument.name = fields[0];
    std::string type = fields[1];
    // The size test keeps a bare "[]" from becoming an empty type name; "int[]" becomes an int
    // array.
    if (type.size() > 2 && type.compare(type.size() - 2, 2, "[]") == 0) {
      argument.array = true;
      type.resize(type.size() - 2);
    }
    const std::optional<int> property_type = PropertyType(type);
    if (!property_type) return false;
    argument.type = *property_type;
    // After the type, "opt" and "empty" may each appear once, and "empty" only on arrays.
    // "x:int[]:empty:opt" passes; "x:int:empty" and "x:int:opt:opt" fail.
    for (size_t m = 2; m < fields.size(); ++m) {
      if (fields[m] == "opt" && !argument.optional) {
        argument.optional = true;
      } else if (fields[m] == "empty" && !argument.empty && argument.array) {
        argument.empty = true;
      } else {
        return false;
      }
    }
    // A repeated argument name invalidates the string.
    for (const DeclaredArgument& other : function.declared) {
      if (other.name == argument.name) return false;
    }
    function.declared.push_back(argument);
  }
  return true;
}

int GetPluginApiVersion() noexcept {
  return VS_MAKE_VERSION(4, 0);
}

int ConfigPlugin(const char* identifier, const char* plugin_namespace, const char* name,
                 int plugin_version, int api_version, int flags, VSPlugin* plugin) noexcept {
  // Configuring a plug-in twice, or passing any flag other than pcModifiable, goes to Fatal.
  if (plugin->configured) Fatal(plugin->core, "Attempted to configure plugin twice");
  if (flags & ~pcModifiable) Fatal(plugin->core, "Invalid plugin config flags specified");
  plugin->configured = true;
  plugin->identifier = identifier ? identifier : "";
  plugin->plugin_namespace = plugin_namespace ? plugin_namespace : "";
  plugin->name = name ? name : "";
  plugin->version = plugin_version;
  plugin->api_version = api_version;
  plugin->modifiable = (flags & pcModifiable) != 0;
  return 1;
}

int RegisterFunction(const char* name, const char* arguments, const char* return_type,
                     VSPublicFunction function, void* user_data, VSPlugin* plugin) noexcept {
  // A null name becomes "", which ValidName then refuses.
  const std::string function_name = name ? name : "";
  const auto misuse = [&](const std::string& why) {
    // Every failure is logged as critical and returns 0; nothing is stored.
    Log(plugin->core, mtCritical,
        "API MISUSE! Function '" + function_name + "' failed to register: " + why);
    return 0;
  };
  // Admit locks a plug-in unless it was configured with pcModifiable, so later registrations are
  // refused.
  if (plugin->locked) return misuse("the plugin is locked");
  if (!ValidName(function_name)) return misuse("invalid name");
  // The first registration under a name is kept.
  if (plugin->functions.count(function_name)) return misuse("the name is taken");
  auto registered = std::make_unique<VSPluginFunction>();
  registered->plugin = plugin;
  registered->name = function_name;
  registered->arguments = arguments ? arguments : "";
  registered->return_type = return_type ? return_type : "";
  registered->function = function;
  registered->user_data = user_data;
  // The string is parsed into the new object before it is stored, so a bad string leaves the
  // plug-in unchanged.
  if (!ParseArguments(registered->arguments, *registered)) {
    return misuse("invalid argument string '" + registered->arguments + "'");
  }
  plugin->functions[function_name] = std::move(registered);
  return 1;
}

// The table handed to a library's entry point.
const VSPLUGINAPI kPluginApi = {GetPluginApiVersion, ConfigPlugin, RegisterFunction};

// Adds a configured plug-in, or says why it cannot be added.
std::string Admit(VSCore* core, std::unique_ptr<VSPlugin> plugin) {
  // api_version is either packed as major<<16 | minor or given as a bare major. For example,
  // 0x40000 and 4 both mean 4.0; 0x40001 (4.1) and 3 are refused.
  const int major =
      plugin->api_version >= 0x10000 ? plugin->api_version >> 16 : plugin->api_version;
  const int minor = plugin->api_version >= 0x10000 ? plugin->api_version & 0xFFFF : 0;
  if (major != 4 || minor > 0) {
    return "Core only supports API R4.0 but the loaded plugin requires API R" +
           std::to_string(major) + "." + std::to_string(minor) + "; Filename: " + plugin->path +
           "; Name: " + plugin->name;
  }
  // The uniqueness checks and the insertion share one lock, so two concurrent loads cannot both
  // pass.
  const std::lock_guard<std::mutex> lock(core->plugins_mutex);
  for (const auto& other : core->plugins) {
    // Each existing plug-in is tested for its identifier before its namespace, so a clash on both
    // reports the identifier.
    if (other->identifier == plugin->identifier) {
      return "Plugin " + plugin->path + " already loaded (" + plugin->identifier + ")";
    }
    if (other->plugin_namespace == plugin->plugin_namespace) {
      return "Plugin load of " + plugin->path + " failed, namespace " + plugin->plugin_namespace +
             " already populated";
    }
  }
  // Locking happens only here, so registerFunction calls made during init still succeed.
  plugin->locked = !plugin->modifiable;
  core->plugins.push_back(std::move(plugin));
  return "";
}

// Returns "" on success, or the message to report.
std::string LoadLibraryPlugin(VSCore* core, const std::string& path, const char* forced_namespace,
                              const char* forced_identifier) {
  void* library = OpenLibrary(path);
  if (!library) return "Failed to load " + path + ". Error given: " + LoadError();
  auto init = reinterpret_cast<VSInitPlugin>(FindSymbol(library, "VapourSynthPluginInit2"));
  if (!init) {
    CloseLibrary(library);
    return "No entry point found in " + path;
  }
  auto plugin = std::make_unique<VSPlugin>();
  plugin->core = core;
  plugin->library = library;
  // The path is made absolute against the current directory and is what getPluginPath later
  // returns.
  plugin->path = std::filesystem::absolute(path).string();
  // The entry point is expected to call configPlugin and registerFunction through kPluginApi.
  init(plugin.get(), &kPluginApi);
  std::string error;
  if (!plugin->configured) {
    error = "Plugin " + path + " did not call configPlugin";
  } else {
    // Forced values replace the configured ones before Admit, so they are what the uniqueness
    // checks see.
    if (forced_namespace) plugin->plugin_namespace = forced_namespace;
    if (forced_identifier) plugin->identifier = forced_identifier;
    // Admit takes the plug-in object. On refusal that object is destroyed with Admit's parameter,
    // and the library is then closed through the local handle.
    error = Admit(core, std::move(plugin));
    if (error.empty()) return "";
  }
  CloseLibrary(library);
  return error;
}

// Gives null for an absent key or any other read failure, instead of the fatal path taken without
// an error pointer.
const char* OptionalData(const VSMap* in, const char* key) {
  int error = 0;
  const char* value = Api()->mapGetData(in, key, 0, &error);
  return error ? nullptr : value;
}

void LoadPluginFunction(const VSMap* in, VSMap* out, void*, VSCore* core, const VSAPI* api) {
  int error = 0;
  // When called through Invoke, path has already been checked as a required single data value.
  // altsearchpath is accepted but not read here.
  const char* path = api->mapGetData(in, "path", 0, &error);
  const std::string failure =
      LoadLibraryPlugin(core, path, OptionalData(in, "forcens"), OptionalData(in, "forceid"));
  // The failure is reported through the output map; a successful load leaves out empty.
  if (!failure.empty()) api->mapSetError(out, failure.c_str());
}

// matches is a capture-free lambda converted to a plain function pointer. The scan holds
// plugins_mutex, and the returned pointer stays usable until UnloadPlugins clears the list.
VSPlugin* FindPlugin(VSCore* core, bool (*matches)(const VSPlugin&, const char*), const char* key) {
  const std::lock_guard<std::mutex> lock(core->plugins_mutex);
  for (const auto& plugin : core->plugins) {
    if (matches(*plugin, key)) return plugin.get();
  }
  return nullptr;
}

VSPlugin* GetPluginByID(const char* identifier, VSCore* core) noexcept {
  return FindPlugin(
      core, [](const VSPlugin& p, const char* id) { return p.identifier == id; }, identifier);
}

VSPlugin* GetPluginByNamespace(const char* ns, VSCore* core) noexcept {
  return FindPlugin(
      core, [](const VSPlugin& p, const char* name) { return p.plugin_namespace == name; }, ns);
}

// A null plugin gives the first in load order. Otherwise the one after plugin is returned, or null
// when plugin is last or not found.
VSPlugin* GetNextPlugin(VSPlugin* plugin, VSCore* core) noexcept {
  const std::lock_guard<std::mutex> lock(core->plugins_mutex);
  bool next = plugin == nullptr;
  for (const auto& candidate : core->plugins) {
    if (next) return candidate.get();
    next = candidate.get() == plugin;
  }
  return nullptr;
}

const char* GetPluginName(VSPlugin* plugin) noexcept {
  return plugin->name.c_str();
}

const char* GetPluginID(VSPlugin* plugin) noexcept {
  return plugin->identifier.c_str();
}

const char* GetPluginNamespace(VSPlugin* plugin) noexcept {
  return plugin->plugin_namespace.c_str();
}

// Functions come in name order. The next one is found by looking up the current function's name,
// so an unknown function restarts nothing and gives null.
VSPluginFunction* GetNextPluginFunction(VSPluginFunction* function, VSPlugin* plugin) noexcept {
  auto it = plugin->functions.begin();
  if (function) {
    it = plugin->functions.find(function->name);
    if (it != plugin->functions.end()) ++it;
  }
  return it == plugin->functions.end() ? nullptr : it->second.get();
}

VSPluginFunction* GetPluginFunctionByName(const char* name, VSPlugin* plugin) noexcept {
  const auto it = plugin->functions.find(name ? name : "");
  return it == plugin->functions.end() ? nullptr : it->second.get();
}

const char* GetPluginFunctionName(VSPluginFunction* function) noexcept {
  return function->name.c_str();
}

const char* GetPluginFunctionArguments(VSPluginFunction* function) noexcept {
  return function->arguments.c_str();
}

const char* GetPluginFunctionReturnType(VSPluginFunction* function) noexcept {
  return function->return_type.c_str();
}

const char* GetPluginPath(const VSPlugin* plugin) noexcept {
  // Built-in plug-ins have no path and report null.
  return plugin->path.empty() ? nullptr : plugin->path.c_str();
}

int GetPluginVersion(const VSPlugin* plugin) noexcept {
  return plugin->version;
}

// What is wrong with a call's arguments, or nothing.
std::string ArgumentError(const VSPluginFunction& function, const VSMap* args) {
  const std::string prefix = function.name + ": ";
  for (const auto& [key, value] : args->values) {
    bool declared = false;
    for (const DeclaredArgument& argument : function.declared)
      declared = declared || argument.name == key;
    if (!declared && !function.any) return prefix + "no argument(s) named " + key;
  }
  for (const DeclaredArgument& argument : function.declared) {
    const auto it = args->values.find(argument.name);
    if (it == args->values.end()) {
      if (argument.optional) continue;
      return prefix + "argument " + argument.name + " is required";
    }
    const MapValue& value = it->second;
    if (value.type != argument.type) {
      return prefix + "argument " + argument.name + " is not of the correct type";
    }
    // A non-array argument takes at most one value.
    if (!argument.array && value.size() > 1) {
      return prefix + "argument " + argument.name +
             " is not of array type but more than one value was supplied";
    }
    // Zero values, as MapSetEmpty leaves, need the "empty" modifier; a non-array argument can
    // never be empty.
    if (value.size() == 0 && !argument.empty) {
      return prefix + "argument " + argument.name + " does not accept empty arrays";
    }
  }
  return "";
}

VSMap* Invoke(VSPlugin* plugin, const char* name, const VSMap* args) noexcept {
  // Every path returns this new map, owned by the caller; failures are written into it as errors,
  // never as a null result.
  auto* out = new VSMap;
  const auto it = plugin->functions.find(name ? name : "");
  if (it == plugin->functions.end()) {
    Api()->mapSetError(out, ("Function '" + std::string(name ? name : "") + "' not found in " +
                             plugin->plugin_namespace)
                                .c_str());
    return out;
  }
  const VSPluginFunction& function = *it->second;
  const std::string error = ArgumentError(function, args);
  if (!error.empty()) {
    Api()->mapSetError(out, error.c_str());
    return out;
  }
  // The function writes its results, or its own error, into out.
  function.function(args, out, function.user_data, plugin->core, Api());
  return out;
}

}  // namespace

// The std plug-in has no library and an empty path. It is not modifiable, so Admit locks it after
// LoadPlugin is registered. The result of Admit is ignored.
void AddStdPlugin(VSCore* core) {
  auto plugin = std::make_unique<VSPlugin>();
  plugin->core = core;
  ConfigPlugin("com.vapoursynth.std", "std", "VapourSynth Core Functions", VS_MAKE_VERSION(1, 0),
               VS_MAKE_VERSION(4, 0), 0, plugin.get());
  RegisterFunction("LoadPlugin",
                   "path:data;altsearchpath:int:opt;forcens:data:opt;forceid:data:opt;", "",
                   LoadPluginFunction, nullptr, plugin.get());
  Admit(core, std::move(plugin));
}

void UnloadPlugins(VSCore* core) {
  const std::lock_guard<std::mutex> lock(core->plugins_mutex);
  for (const auto& plugin : core->plugins) {
    // Libraries are closed first; the plug-in objects themselves are destroyed by the clear that
    // follows, still under the lock.
    if (plugin->library) CloseLibrary(plugin->library);
  }
  core->plugins.clear();
}

// Only fills the plug-in entries of the API table; configPlugin is reached only through
// kPluginApi.
void FillPluginFunctions(VSAPI& api) {
  api.registerFunction = RegisterFunction;
  api.getPluginByID = GetPluginByID;
  api.getPluginByNamespace = GetPluginByNamespace;
  api.getNextPlugin = GetNextPlugin;
  api.getPluginName = GetPluginName;
  api.getPluginID = GetPluginID;
  api.getPluginNamespace = GetPluginNamespace;
  api.getNextPluginFunction = GetNextPluginFunction;
  api.getPluginFunctionByName = GetPluginFunctionByName;
  api.getPluginFunctionName = GetPluginFunctionName;
  api.getPluginFunctionArguments = GetPluginFunctionArguments;
  api.getPluginFunctionReturnType = GetPluginFunctionReturnType;
  api.getPluginPath = GetPluginPath;
  api.getPluginVersion = GetPluginVersion;
  api.invoke = Invoke;
}

}  // namespace vs_core
