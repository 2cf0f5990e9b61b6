// Maps: keyed, typed value arrays, the arguments, results and frame
// properties of the API. Reads report failures through the error pointer;
// a failed read without one ends the process, as in a real core.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core_internals.h"

namespace vs_core {

// Reports the length of the one vector that matches type; both node types share nodes and both
// frame types share frames. ptUnset and unknown types give 0, and so does a key made by
// MapSetEmpty.
int MapValue::size() const {
  switch (type) {
    case ptInt:
      return static_cast<int>(ints.size());
    case ptFloat:
      return static_cast<int>(floats.size());
    case ptData:
      return static_cast<int>(data.size());
    case ptVideoNode:
    case ptAudioNode:
      return static_cast<int>(nodes.size());
    case ptVideoFrame:
    case ptAudioFrame:
      return static_cast<int>(frames.size());
    case ptFunction:
      return static_cast<int>(functions.size());
    default:
      return 0;
  }
}

// The first character must be an ASCII letter or underscore, and the rest letters, digits or
// underscores. For example "_Error" and "clip2" pass, while "2clip", "a-b" and the empty string
// fail.
bool ValidKey(const char* key) {
  if (!key) return false;
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!letter(key[0]) && key[0] != '_') return false;
  for (const char* c = key + 1; *c; ++c) {
    if (!letter(*c) && !(*c >= '0' && *c <= '9') && *c != '_') return false;
  }
  return true;
}

namespace {

constexpr char kErrorKey[] = "_Error";

// The value of `key` at `index` when it has `type`, or the error code. A
// failed read without an error pointer is fatal; it is reported on stderr
// only, as a real core does.
const MapValue* Find(const VSMap* map, const char* key, int index, int type, int* error) {
  // The checks run in a fixed order, and the first one that fails decides the code.
  int code = peSuccess;
  const MapValue* value = nullptr;
  // A map in error answers peError for every key, including the stored error message itself.
  if (map->in_error) {
    code = peError;
  } else if (auto it = map->values.find(key ? key : ""); it == map->values.end()) {
    code = peUnset;
  } else if (it->second.type != type) {
    code = peType;
  } else if (index < 0 || index >= it->second.size()) {
    code = peIndex;
  } else {
    value = &it->second;
  }
  // The code is written even on success, so a caller can reuse one error variable across reads.
  if (error) *error = code;
  if (code != peSuccess && !error) {
    std::fprintf(stderr, "Property read unsuccessful due to %s but no error output: %s\n",
                 code == peUnset ? "missing key" : "an error", key ? key : "");
    std::abort();
  }
  return value;
}

// The values of `key` to append to or replace with `type`; none when the key
// is invalid or holds another type and `append` is set.
MapValue* ForWriting(VSMap* map, const char* key, int type, int append) {
  // Checked before operator[] below, which would otherwise insert the invalid key.
  if (!ValidKey(key)) return nullptr;
  // A new key is inserted as ptUnset, which the type test below always treats as replaceable.
  MapValue& value = map->values[key];
  if (value.type != type) {
    // Appending is refused only when the key already holds values of another type. In that case
    // the map is left untouched.
    if (append && value.type != ptUnset) return nullptr;
    // Replacing the whole MapValue drops every node, frame and function reference the old value
    // held. For example, ints {1,2} followed by MapSetFloat with append 0 leaves just the one
    // float.
    value = MapValue{};
    value.type = type;
  } else if (!append) {
    // Same type without append also starts over. For example, ints {1,2} with MapSetInt(3, append
    // 0) gives {3}, while append 1 gives {1,2,3}.
    value = MapValue{};
    value.type = type;
  }
  return &value;
}

void ClearMap(VSMap* map) noexcept {
  map->values.clear();
  // Clearing also lifts the error state, so the map can be read normally again.
  map->in_error = false;
}

VSMap* CreateMap() noexcept {
  return new VSMap;
}

void FreeMap(VSMap* map) noexcept {
  delete map;
}

void CopyMap(const VSMap* source, VSMap* destination) noexcept {
  // Source keys overwrite same-named destination keys, and other destination keys stay. Copying a
  // MapValue copies its References, which adds one reference per node, frame and function.
  for (const auto& [key, value] : source->values)
    destination->values[key] = value;
  // The error flag is only ever passed on; a destination already in error stays in error.
  if (source->in_error) destination->in_error = true;
}

void MapSetError(VSMap* map, const char* message) noexcept {
  // Every other value is discarded, so the map then holds only the _Error key.
  map->values.clear();
  map->in_error = true;
  MapValue& value = map->values[kErrorKey];
  value.type = ptData;
  value.data.push_back({message ? message : "Error: no error specified", dtUtf8});
}

const char* MapGetError(const VSMap* map) noexcept {
  if (!map->in_error) return nullptr;
  // Reads the first data value of _Error, where MapSetError stores the message.
  return map->values.at(kErrorKey).data.front().bytes.c_str();
}

int MapNumKeys(const VSMap* map) noexcept {
  return static_cast<int>(map->values.size());
}

const char* MapGetKey(const VSMap* map, int index) noexcept {
  if (index < 0 || index >= static_cast<int>(map->values.size())) return nullptr;
  // std::map iterates in key order, so index i is the i-th key sorted. std::next walks the map
  // step by step, so each call costs time in proportion to index.
  return std::next(map->values.begin(), index)->first.c_str();
}

int MapDeleteKey(VSMap* map, const char* key) noexcept {
  return map->values.erase(key ? key : "") ? 1 : 0;
}

int MapNumElements(const VSMap* map, const char* key) noexcept {
  const auto it = map->values.find(key ? key : "");
  // -1 means the key is absent, while 0 means the key exists with no values.
  return it == map->values.end() ? -1 : it->second.size();
}

int MapGetType(const VSMap* map, const char* key) noexcept {
  const auto it = map->values.find(key ? key : "");
  return it == map->values.end() ? ptUnset : it->second.type;
}

int MapSetEmpty(VSMap* map, const char* key, int type) noexcept {
  // Fails with 1 on an invalid key, on any existing key (even an empty one), and on a type outside
  // ptInt..ptAudioFrame in the enum's order.
  if (!ValidKey(key) || map->values.count(key) || type <= ptUnset || type > ptAudioFrame) return 1;
  map->values[key].type = type;
  return 0;
}

int64_t MapGetInt(const VSMap* map, const char* key, int index, int* error) noexcept {
  const MapValue* value = Find(map, key, index, ptInt, error);
  // Returns 0 on failure, so callers must check the error code to tell it from a stored 0.
  return value ? value->ints[index] : 0;
}

int MapGetIntSaturated(const VSMap* map, const char* key, int index, int* error) noexcept {
  const int64_t value = MapGetInt(map, key, index, error);
  // Clamps to the int range; for example, 5000000000 reads back as 2147483647.
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

const int64_t* MapGetIntArray(const VSMap* map, const char* key, int* error) noexcept {
  const MapValue* value = Find(map, key, 0, ptInt, error);
  // Points into the stored vector, so it stays valid only until the key is next written, removed
  // or cleared.
  return value ? value->ints.data() : nullptr;
}

int MapSetInt(VSMap* map, const char* key, int64_t i, int append) noexcept {
  MapValue* value = ForWriting(map, key, ptInt, append);
  if (!value) return 1;
  value->ints.push_back(i);
  return 0;
}

int MapSetIntArray(VSMap* map, const char* key, const int64_t* i, int size) noexcept {
  MapValue* value = ForWriting(map, key, ptInt, 0);
  // ForWriting runs first, so a negative size still leaves the key reset to an empty int array
  // before 1 is returned.
  if (!value || size < 0) return 1;
  value->ints.assign(i, i + size);
  return 0;
}

double MapGetFloat(const VSMap* map, const char* key, int index, int* error) noexcept {
  const MapValue* value = Find(map, key, index, ptFloat, error);
  return value ? value->floats[index] : 0.0;
}

float MapGetFloatSaturated(const VSMap* map, const char* key, int index, int* error) noexcept {
  const double value = MapGetFloat(map, key, index, error);
  const double limit = std::numeric_limits<float>::max();
  // NaN passes through unchanged. Anything beyond the float range, infinities included, becomes
  // ±FLT_MAX; for example, 1e300 reads as FLT_MAX.
  if (std::isnan(value)) return static_cast<float>(value);
  return static_cast<float>(value > limit ? limit : value < -limit ? -limit : value);
}

const double* MapGetFloatArray(const VSMap* map, const char* key, int* error) noexcept {
  const MapValue* value = Find(map, key, 0, ptFloat, error);
  return value ? value->floats.data() : nullptr;
}

int MapSetFloat(VSMap* map, const char* key, double d, int append) noexcept {
  MapValue* value = ForWriting(map, key, ptFloat, append);
  if (!value) return 1;
  value->floats.push_back(d);
  return 0;
}

int MapSetFloatArray(VSMap* map, const char* key, const double* d, int size) noexcept {
  MapValue* value = ForWriting(map, key, ptFloat, 0);
  if (!value || size < 0) return 1;
  value->floats.assign(d, d + size);
  return 0;
}

const char* MapGetData(const VSMap* map, const char* key, int index, int* error) noexcept {
  const MapValue* value = Find(map, key, index, ptData, error);
  // Returns the std::string's c_str, so a zero byte always follows the size bytes reported by
  // MapGetDataSize.
  return value ? value->data[index].bytes.c_str() : nullptr;
}

int MapGetDataSize(const VSMap* map, const char* key, int index, int* error) noexcept {
  const MapValue* value = Find(map, key, index, ptData, error);
  // Returns -1 on failure, so it cannot be mistaken for an empty value.
  return value ? static_cast<int>(value->data[index].bytes.size()) : -1;
}

int MapGetDataTypeHint(const VSMap* map, const char* key, int index, int* error) noexcept {
  const MapValue* value = Find(map, key, index, ptData, error);
  return value ? value->data[index].hint : dtUnknown;
}

int MapSetData(VSMap* map, const char* key, const char* data, int size, int type,
               int append) noexcept {
  MapValue* value = ForWriting(map, key, ptData, append);
  if (!value) return 1;
  // A negative size means data is zero-terminated and is measured with strlen. Otherwise exactly
  // size bytes are copied, embedded zeros included. type is stored as the hint.
  const size_t length = size < 0 ? std::strlen(data) : static_cast<size_t>(size);
  value->data.push_back({std::string(data, length), type});
  return 0;
}

VSNode* MapGetNode(const VSMap* map, const char* key, int index, int* error) noexcept {
  const MapValue* value = Find(map, key, index, ptVideoNode, error);
  // Share adds a reference that the caller now owns and must release.
  return value ? value->nodes[index].Share() : nullptr;
}

int SetNode(VSMap* map, const char* key, VSNode* node, int append, bool consume) {
  // The reference is wrapped before ForWriting, so a failed write releases it in the destructor. A
  // consumed reference is then given back, and an added one is undone.
  NodeRef reference(consume ? node : AddNodeReference(node));
  MapValue* value = ForWriting(map, key, ptVideoNode, append);
  if (!value) return 1;
  value->nodes.push_back(std::move(reference));
  return 0;
}

int MapSetNode(VSMap* map, const char* key, VSNode* node, int append) noexcept {
  return SetNode(map, key, node, append, false);
}

int MapConsumeNode(VSMap* map, const char* key, VSNode* node, int append) noexcept {
  return SetNode(map, key, node, append, true);
}

const VSFrame* MapGetFrame(const VSMap* map, const char* key, int index, int* error) noexcept {
  const MapValue* value = Find(map, key, index, ptVideoFrame, error);
  return value ? value->frames[index].Share() : nullptr;
}

int SetFrame(VSMap* map, const char* key, const VSFrame* frame, int append, bool consume) {
  // Same ownership pattern as SetNode: a failed write still consumes the caller's reference when
  // consume is set.
  FrameRef reference(consume ? frame : AddFrameReference(frame));
  MapValue* value = ForWriting(map, key, ptVideoFrame, append);
  if (!value) return 1;
  value->frames.push_back(std::move(reference));
  return 0;
}

int MapSetFrame(VSMap* map, const char* key, const VSFrame* frame, int append) noexcept {
  return SetFrame(map, key, frame, append, false);
}

int MapConsumeFrame(VSMap* map, const char* key, const VSFrame* frame, int append) noexcept {
  return SetFrame(map, key, frame, append, true);
}

VSFunction* MapGetFunction(const VSMap* map, const char* key, int index, int* error) noexcept {
  const MapValue* value = Find(map, key, index, ptFunction, error);
  return value ? value->functions[index].Share() : nullptr;
}

int SetFunction(VSMap* map, const char* key, VSFunction* function, int append, bool consume) {
  // Same ownership pattern as SetNode, using the function reference count.
  FunctionRef reference(consume ? function : AddFunctionReference(function));
  MapValue* value = ForWriting(map, key, ptFunction, append);
  if (!value) return 1;
  value->functions.push_back(std::move(reference));
  return 0;
}

int MapSetFunction(VSMap* map, const char* key, VSFunction* function, int append) noexcept {
  return SetFunction(map, key, function, append, false);
}

int MapConsumeFunction(VSMap* map, const char* key, VSFunction* function, int append) noexcept {
  return SetFunction(map, key, function, append, true);
}

}  // namespace

// Only fills the map entries of the API table; the other entries are filled elsewhere.
void FillMapFunctions(VSAPI& api) {
  api.createMap = CreateMap;
  api.freeMap = FreeMap;
  api.clearMap = ClearMap;
  api.copyMap = CopyMap;
  api.mapSetError = MapSetError;
  api.mapGetError = MapGetError;
  api.mapNumKeys = MapNumKeys;
  api.mapGetKey = MapGetKey;
  api.mapDeleteKey = MapDeleteKey;
  api.mapNumElements = MapNumElements;
  api.mapGetType = MapGetType;
  api.mapSetEmpty = MapSetEmpty;
  api.mapGetInt = MapGetInt;
  api.mapGetIntSaturated = MapGetIntSaturated;
  api.mapGetIntArray = MapGetIntArray;
  api.mapSetInt = MapSetInt;
  api.mapSetIntArray = MapSetIntArray;
  api.mapGetFloat = MapGetFloat;
  api.mapGetFloatSaturated = MapGetFloatSaturated;
  api.mapGetFloatArray = MapGetFloatArray;
  api.mapSetFloat = MapSetFloat;
  api.mapSetFloatArray = MapSetFloatArray;
  api.mapGetData = MapGetData;
  api.mapGetDataSize = MapGetDataSize;
  api.mapGetDataTypeHint = MapGetDataTypeHint;
  api.mapSetData = MapSetData;
  api.mapGetNode = MapGetNode;
  api.mapSetNode = MapSetNode;
  api.mapConsumeNode = MapConsumeNode;
  api.mapGetFrame = MapGetFrame;
  api.mapSetFrame = MapSetFrame;
  api.mapConsumeFrame = MapConsumeFrame;
  api.mapGetFunction = MapGetFunction;
  api.mapSetFunction = MapSetFunction;
  api.mapConsumeFunction = MapConsumeFunction;
}

}  // namespace vs_core
