// The objects behind the API's opaque handles: maps, frames, nodes, frame
// contexts, functions, plug-ins and the core itself.
#ifndef LEVELWISE_VS_CORE_OBJECTS_H
#define LEVELWISE_VS_CORE_OBJECTS_H

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "VapourSynth4.h"
#include "vs_core/test_core.h"

namespace vs_core {

// One reference to a node, frame or function, given back when dropped.
void ReleaseNode(VSNode* node);
void ReleaseFrame(const VSFrame* frame);
void ReleaseFunction(VSFunction* function);
VSNode* AddNodeReference(VSNode* node);
const VSFrame* AddFrameReference(const VSFrame* frame);
VSFunction* AddFunctionReference(VSFunction* function);

template <class T, T* (*Add)(T*), void (*Release)(T*)>
class Reference {
 public:
  Reference() = default;
  // Takes over one reference the caller owns.
  explicit Reference(T* object) : object_(object) {}
  Reference(const Reference& other) : object_(other.object_ ? Add(other.object_) : nullptr) {}
  Reference(Reference&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Reference& operator=(Reference other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Reference() {
    if (object_) Release(object_);
  }
  T* get() const { return object_; }
  T* Share() const { return Add(object_); }

 private:
  T* object_ = nullptr;
};

using NodeRef = Reference<VSNode, AddNodeReference, ReleaseNode>;
using FrameRef = Reference<const VSFrame, AddFrameReference, ReleaseFrame>;
using FunctionRef = Reference<VSFunction, AddFunctionReference, ReleaseFunction>;

struct DataValue {
  std::string bytes;
  int hint = dtUnknown;
};

// The values of one key: all of one type.
struct MapValue {
  int type = ptUnset;
  std::vector<int64_t> ints;
  std::vector<double> floats;
  std::vector<DataValue> data;
  std::vector<NodeRef> nodes;
  std::vector<FrameRef> frames;
  std::vector<FunctionRef> functions;

  int size() const;
};

}  // namespace vs_core

struct VSMap {
  std::map<std::string, vs_core::MapValue> values;  // sorted by key, as the core keeps them
  bool in_error = false;
};

namespace vs_core {

// One plane's samples, possibly shared by several frames until written.
struct PlaneBuffer {
  explicit PlaneBuffer(size_t bytes);
  ~PlaneBuffer();
  PlaneBuffer(const PlaneBuffer&) = delete;
  PlaneBuffer& operator=(const PlaneBuffer&) = delete;
  uint8_t* data;
  size_t size;
};

}  // namespace vs_core

struct VSFrame {
  VSCore* core;
  VSVideoFormat format;
  int width;
  int height;
  std::array<std::shared_ptr<vs_core::PlaneBuffer>, 3> planes;
  std::array<ptrdiff_t, 3> strides{};
  VSMap properties;
  mutable std::atomic<int> references{1};
};

struct VSNode {
  VSCore* core;
  std::string name;
  VSVideoInfo vi;
  VSFilterGetFrame get_frame;
  VSFilterFree free;
  int mode;
  std::vector<vs_core::NodeRef> dependencies;
  void* instance_data;
  std::atomic<int> references{1};
  // Scheduling state, guarded by the core's scheduler lock.
  int calls_running = 0;
  int serial_calls_running = 0;           // fmParallelRequests: calls past arInitial
  VSFrameContext* frame_owner = nullptr;  // fmFrameState: the request being served
};

struct VSFrameContext {
  vs_core::NodeRef node;
  int n = 0;
  void* frame_data[4] = {};
  // Requests made during the current call, and every frame this request has
  // received: kept until the request ends, as a real core keeps them.
  std::vector<std::pair<VSNode*, int>> new_requests;
  std::set<std::pair<VSNode*, int>> requested;
  std::map<std::pair<VSNode*, int>, vs_core::FrameRef> received;
  int pending = 0;
  bool upstream_failed = false;
  bool failed = false;
  std::string error;  // the first message set on this request
  VSFrameContext* parent = nullptr;
  // A host request instead reports to its callback.
  VSFrameDoneCallback callback = nullptr;
  void* callback_data = nullptr;
};

struct VSFunction {
  VSCore* core;
  VSPublicFunction function;
  void* user_data;
  VSFreeFunctionData free;
  std::atomic<int> references{1};
};

// An argument of a registered function, as its argument string declares it.
struct DeclaredArgument {
  std::string name;
  int type;  // VSPropertyType
  bool array = false;
  bool optional = false;
  bool empty = false;
};

struct VSPluginFunction {
  VSPlugin* plugin;
  std::string name;
  std::string arguments;
  std::string return_type;
  std::vector<DeclaredArgument> declared;
  bool any = false;  // accepts every further argument
  VSPublicFunction function;
  void* user_data;
};

struct VSPlugin {
  VSCore* core;
  std::string identifier;
  std::string plugin_namespace;
  std::string name;
  std::string path;  // empty for built-in plug-ins
  int version = 0;
  int api_version = 0;
  bool configured = false;
  bool modifiable = false;
  bool locked = false;
  void* library = nullptr;
  std::map<std::string, std::unique_ptr<VSPluginFunction>> functions;
};

struct VSLogHandle {
  VSLogHandler handler;
  VSLogHandlerFree free;
  void* user_data;
};

namespace vs_core {

// A getFrame call waiting for a worker.
struct Task {
  VSFrameContext* context;
  int reason;
  uint64_t sequence;
};

struct FrameShape {
  uint32_t format_id;
  int width;
  int height;
  auto operator<=>(const FrameShape&) const = default;
};

}  // namespace vs_core

struct VSCore {
  std::vector<std::unique_ptr<VSPlugin>> plugins;
  std::mutex plugins_mutex;

  std::mutex log_mutex;
  std::vector<std::unique_ptr<VSLogHandle>> log_handlers;

  // Frames alive, by format and size.
  std::mutex frames_mutex;
  std::map<vs_core::FrameShape, vs_core::FramesHeld> frames_held;

  // The scheduler: pending calls and the workers that make them.
  std::mutex scheduler_mutex;
  std::condition_variable work_ready;
  std::vector<vs_core::Task> ready;
  uint64_t next_sequence = 0;
  vs_core::TaskOrder order = vs_core::TaskOrder::Oldest;
  std::mt19937 order_random;
  int thread_count;
  std::vector<std::thread> workers;
  bool stopping = false;
  int64_t requests_alive = 0;
  int64_t requests_peak = 0;
};

#endif
