// Frame requests: the filter protocol and the worker threads that run it.
//
// Each request of a frame of a node is a frame context. Its getFrame calls
// wait in one list of ready tasks; a free worker takes one that the node's
// filter mode lets run now, in the order the test chose. A call that
// requests frames makes one child request per frame (equal requests are
// never merged); once they are all done, the context is called again with
// arAllFramesReady, or with arError when one failed. Every frame a request
// received stays referenced until the request ends. Completions and the
// releases they cause (which may run a filter's free callback, or a host's
// callback) happen outside the scheduler's lock.
#include <algorithm>
#include <cstring>
#include <optional>

#include "core_internals.h"

namespace vs_core {

namespace {

thread_local bool on_worker = false;

// Complete fills this in under the lock and AfterUnlock::Run uses it later. The error is copied
// into a string because Run deletes the context, and with it context->error, before any report is
// sent.
struct HostReport {
  VSFrameDoneCallback callback;
  void* user_data;
  const VSFrame* frame;
  int n;
  VSNode* node;
  std::string error;
};

// What a settled call leaves to do once the lock is released.
struct AfterUnlock {
  std::vector<VSFrameContext*> finished;
  std::vector<HostReport> reports;

  // A request lets go of what it held before its host hears of it.
  void Run() {
    for (VSFrameContext* context : finished)
      delete context;
    for (HostReport& report : reports) {
      // An error pointer is passed only when there is no frame. It points into the report, so it
      // is valid only for the length of the callback.
      report.callback(report.user_data, report.frame, report.n, report.node,
                      report.frame ? nullptr : report.error.c_str());
    }
  }
};

// Each context holds its own node reference, so the node stays alive until AfterUnlock::Run
// deletes the context.
VSFrameContext* NewContext(VSNode* node, int n) {
  auto* context = new VSFrameContext;
  context->node = NodeRef(AddNodeReference(node));
  context->n = n;
  return context;
}

// Sequence numbers only grow, so they give PickTask each task's age for the Oldest and Newest
// orders. The caller must hold scheduler_mutex.
void Enqueue(VSCore* core, VSFrameContext* context, int reason) {
  core->ready.push_back(Task{context, reason, core->next_sequence++});
}

// requests_peak is a high-water mark that ResetPeaks lowers to the current count and CountRequests
// reports.
void CountNewRequest(VSCore* core) {
  ++core->requests_alive;
  core->requests_peak = std::max(core->requests_peak, core->requests_alive);
}

// In fmParallelRequests, initial calls run side by side but only one arAllFramesReady or arError
// call runs at a time. Other modes allow one call at a time. In the default mode, an initial call
// also waits until the request that owns the node's frame has completed.
bool Runnable(const Task& task) {
  const VSNode* node = task.context->node.get();
  switch (node->mode) {
    case fmParallel:
      return true;
    case fmParallelRequests:
      return task.reason == arInitial || node->serial_calls_running == 0;
    case fmUnordered:
      return node->calls_running == 0;
    default:
      return node->calls_running == 0 &&
             (task.reason != arInitial || !node->frame_owner || node->frame_owner == task.context);
  }
}

// Every ready task is scanned on each pick. The index it returns is valid only while the lock is
// held and ready is unchanged. The random choice uses order_random, so the same seed and the same
// arrivals repeat the same order.
std::optional<size_t> PickTask(VSCore* core) {
  std::vector<size_t> runnable;
  for (size_t i = 0; i < core->ready.size(); ++i) {
    if (Runnable(core->ready[i])) runnable.push_back(i);
  }
  if (runnable.empty()) return std::nullopt;
  const auto by_sequence = [core](size_t a, size_t b) {
    return core->ready[a].sequence < core->ready[b].sequence;
  };
  switch (core->order) {
    case TaskOrder::Oldest:
      return *std::min_element(runnable.begin(), runnable.end(), by_sequence);
    case TaskOrder::Newest:
      return *std::max_element(runnable.begin(), runnable.end(), by_sequence);
    default:
      return runnable[std::uniform_int_distribution<size_t>(
          0, runnable.size() - 1)(core->order_random)];
  }
}

// The counters rise under the lock before the filter runs unlocked, so Runnable already sees the
// node as busy.
void BeginCall(const Task& task) {
  VSNode* node = task.context->node.get();
  ++node->calls_running;
  if (task.reason != arInitial) ++node->serial_calls_running;
  // Ownership lasts through the waits for child frames, until Complete clears it. EndCall leaves
  // it alone.
  if (node->mode == fmFrameState && task.reason == arInitial) node->frame_owner = task.context;
}

void EndCall(const Task& task) {
  VSNode* node = task.context->node.get();
  --node->calls_running;
  if (task.reason != arInitial) --node->serial_calls_running;
}

// Ends a request with its frame, or with its error when `frame` is null.
void Complete(VSCore* core, VSFrameContext* context, const VSFrame* frame, AfterUnlock& after) {
  // Only the first failing child's message reaches the parent. For example, with three children of
  // which two fail, pending goes 3 to 0, and the parent is queued once with arError and the first
  // failure's error.
  --core->requests_alive;
  VSNode* node = context->node.get();
  if (node->frame_owner == context) node->frame_owner = nullptr;
  if (VSFrameContext* parent = context->parent) {
    if (frame) {
      // RequestFrameFilter deduplicates per context, so each (node, n) key is written once here.
      parent->received[{node, context->n}] = FrameRef(frame);
    } else {
      parent->upstream_failed = true;
      if (!parent->failed) {
        parent->failed = true;
        parent->error = context->error;
      }
    }
    // The parent goes back to ready only when its last child settles, in whatever order the
    // children finish.
    if (--parent->pending == 0) {
      Enqueue(core, parent, parent->upstream_failed ? arError : arAllFramesReady);
    }
  } else {
    after.reports.push_back(
        {context->callback, context->callback_data, frame, context->n, node, context->error});
  }
  after.finished.push_back(context);
}

// The format check is skipped when the declared colorFamily is cfUndefined. The size check is
// skipped when the declared width is 0. A mismatch is fatal.
void CheckReturnedFrame(VSCore* core, const VSNode* node, const VSFrame* frame) {
  const VSVideoInfo& vi = node->vi;
  if (vi.format.colorFamily != cfUndefined && !SameFormat(frame->format, vi.format)) {
    Fatal(core, "Filter " + node->name + " returned a frame that's not of the declared format");
  }
  if (vi.width != 0 && (frame->width != vi.width || frame->height != vi.height)) {
    Fatal(core, "Filter " + node->name + " declared the size " + std::to_string(vi.width) + "x" +
                    std::to_string(vi.height) + ", but it returned a frame with the size " +
                    std::to_string(frame->width) + "x" + std::to_string(frame->height));
  }
}

// What follows a call: the request ends, or waits for the frames it asked for.
void Settle(VSCore* core, const Task& task, const VSFrame* frame, bool failed_in_call,
            AfterUnlock& after) {
  VSFrameContext* context = task.context;
  const VSNode* node = context->node.get();
  // An arError call always ends the request as failed. Any frame the filter still returned is
  // released, not passed on.
  if (task.reason == arError) {
    if (frame) ReleaseFrame(frame);
    Complete(core, context, nullptr, after);
  } else if (failed_in_call) {
    if (frame) {
      Fatal(core, "A frame was returned by " + node->name +
                      " but an error was also set, this is not allowed");
    }
    Complete(core, context, nullptr, after);
  } else if (frame) {
    CheckReturnedFrame(core, node, frame);
    Complete(core, context, frame, after);
  } else if (!context->new_requests.empty()) {
    for (const auto& [source, n] : context->new_requests) {
      VSFrameContext* child = NewContext(source, n);
      child->parent = context;
      ++context->pending;
      CountNewRequest(core);
      Enqueue(core, child, arInitial);
    }
    context->new_requests.clear();
  } else {
    // A call that returns no frame, sets no error and requests nothing is fatal.
    Fatal(core, "No frame returned at the end of processing by " + node->name);
  }
}

// Comparing index with thread_count lets SetWorkerCount lower the count: the extra threads stay
// alive but only wait. The lock is held except during the filter call and after.Run.
void Work(VSCore* core, size_t index) {
  on_worker = true;
  std::unique_lock<std::mutex> lock(core->scheduler_mutex);
  while (!core->stopping) {
    const std::optional<size_t> pick =
        index < static_cast<size_t>(core->thread_count) ? PickTask(core) : std::nullopt;
    if (!pick) {
      core->work_ready.wait(lock);
      continue;
    }
    // The task is copied before it is erased, because erase invalidates the element.
    const Task task = core->ready[*pick];
    core->ready.erase(core->ready.begin() + static_cast<ptrdiff_t>(*pick));
    BeginCall(task);
    lock.unlock();

    VSFrameContext* context = task.context;
    VSNode* node = context->node.get();
    // This snapshot separates an error set by this call from one recorded earlier, such as a
    // child's failure copied onto this context by Complete.
    const bool failed_before = context->failed;
    // The list is cleared so that only requests made in this call become children.
    context->new_requests.clear();
    const VSFrame* frame = node->get_frame(context->n, task.reason, node->instance_data,
                                           context->frame_data, context, core, Api());
    const bool failed_in_call = !failed_before && context->failed;

    AfterUnlock after;
    lock.lock();
    EndCall(task);
    Settle(core, task, frame, failed_in_call, after);
    // Ending a call can make waiting tasks runnable or queue a parent, so all workers are woken.
    core->work_ready.notify_all();
    lock.unlock();
    // Run happens without the lock because a host callback may start a new request, and
    // StartHostRequest takes scheduler_mutex.
    after.Run();
    lock.lock();
  }
}

// Workers are only ever added, each given its position as its index. The caller holds
// scheduler_mutex.
void EnsureWorkers(VSCore* core) {
  while (core->workers.size() < static_cast<size_t>(core->thread_count)) {
    core->workers.emplace_back(Work, core, core->workers.size());
  }
}

// n is clamped the same way as in RequestFrameFilter so the two keys match. For example, with
// numFrames 100, n of 150 looks up frame 99. The result is a fresh reference from Share, or null
// if that frame was not received.
const VSFrame* GetFrameFilter(int n, VSNode* node, VSFrameContext* context) noexcept {
  if (n < 0) return nullptr;
  n = std::min(n, node->vi.numFrames - 1);
  const auto it = context->received.find({node, n});
  return it == context->received.end() ? nullptr : it->second.Share();
}

void RequestFrameFilter(int n, VSNode* node, VSFrameContext* context) noexcept {
  if (n < 0) Fatal(node->core, "Negative frame request by: " + context->node.get()->name);
  n = std::min(n, node->vi.numFrames - 1);
  // Asking twice for the same frame in one context makes a single child. Requests from different
  // contexts are not merged.
  if (context->requested.insert({node, n}).second) context->new_requests.emplace_back(node, n);
}

// Frames stay with the request until it ends, as in the cores measured.
void ReleaseFrameEarly(VSNode*, int, VSFrameContext*) noexcept {}

// Frames handed in here are ignored.
void CacheFrame(const VSFrame*, int, VSFrameContext*) noexcept {}

// The first error wins, and a null message is stored as an empty string.
void SetFilterError(const char* message, VSFrameContext* context) noexcept {
  if (context->failed) return;
  context->failed = true;
  context->error = message ? message : "";
}

void GetFrameAsync(int n, VSNode* node, VSFrameDoneCallback callback, void* user_data) noexcept {
  StartHostRequest(node, n, callback, user_data);
}

struct Waiter {
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  const VSFrame* frame = nullptr;
  std::string error;
};

// This runs on a worker after the scheduler lock is released. done is set under the waiter's mutex
// so the wait cannot miss it.
void WakeWaiter(void* user_data, const VSFrame* frame, int, VSNode*, const char* error) {
  auto* waiter = static_cast<Waiter*>(user_data);
  const std::lock_guard<std::mutex> lock(waiter->mutex);
  waiter->frame = frame;
  if (error) waiter->error = error;
  waiter->done = true;
  waiter->done_signal.notify_all();
}

// Blocks the calling thread until the request ends. The error is cut to buffer_size - 1 characters
// plus a terminator; with a buffer of 8 and a 20-character error, 7 characters are kept.
const VSFrame* GetFrame(int n, VSNode* node, char* error_message, int buffer_size) noexcept {
  if (on_worker) Fatal(node->core, "getFrame called inside a filter's getFrame");
  Waiter waiter;
  StartHostRequest(node, n, WakeWaiter, &waiter);
  std::unique_lock<std::mutex> lock(waiter.mutex);
  waiter.done_signal.wait(lock, [&waiter] { return waiter.done; });
  if (!waiter.frame && error_message && buffer_size > 0) {
    const size_t length = std::min(waiter.error.size(), static_cast<size_t>(buffer_size - 1));
    std::memcpy(error_message, waiter.error.data(), length);
    error_message[length] = '\0';
  }
  return waiter.frame;
}

}  // namespace

// An out-of-range n is reported at once, on the calling thread, and no context is made. Workers
// start on the first valid request.
void StartHostRequest(VSNode* node, int n, VSFrameDoneCallback callback, void* user_data) {
  if (n < 0 || n >= node->vi.numFrames) {
    const std::string message = "Invalid frame number " + std::to_string(n) +
                                " requested, clip only has " + std::to_string(node->vi.numFrames) +
                                " frames";
    callback(user_data, nullptr, n, node, message.c_str());
    return;
  }
  VSFrameContext* context = NewContext(node, n);
  context->callback = callback;
  context->callback_data = user_data;
  VSCore* core = node->core;
  const std::lock_guard<std::mutex> lock(core->scheduler_mutex);
  CountNewRequest(core);
  EnsureWorkers(core);
  Enqueue(core, context, arInitial);
  core->work_ready.notify_all();
}

// Each worker finishes its current call and then sees stopping. Tasks still in ready are never
// run.
void StopWorkers(VSCore* core) {
  {
    const std::lock_guard<std::mutex> lock(core->scheduler_mutex);
    core->stopping = true;
    core->work_ready.notify_all();
  }
  for (std::thread& worker : core->workers)
    worker.join();
  core->workers.clear();
}

// Reseeding with the same value repeats the random order when tasks arrive the same way.
void SetTaskOrder(VSCore* core, TaskOrder order, uint32_t seed) {
  const std::lock_guard<std::mutex> lock(core->scheduler_mutex);
  core->order = order;
  core->order_random.seed(seed);
}

FramesHeld CountRequests(VSCore* core) {
  const std::lock_guard<std::mutex> lock(core->scheduler_mutex);
  return {core->requests_alive, core->requests_peak};
}

// The two resets take separate locks, so together they are not one atomic step.
void ResetPeaks(VSCore* core) {
  {
    const std::lock_guard<std::mutex> lock(core->scheduler_mutex);
    core->requests_peak = core->requests_alive;
  }
  const std::lock_guard<std::mutex> lock(core->frames_mutex);
  for (auto& [shape, held] : core->frames_held)
    held.peak = held.now;
}

// Threads are started here only if workers already exist; otherwise the first StartHostRequest
// starts them. A lower count leaves the extra threads waiting.
void SetWorkerCount(VSCore* core, int threads) {
  const std::lock_guard<std::mutex> lock(core->scheduler_mutex);
  core->thread_count = threads;
  if (!core->workers.empty()) EnsureWorkers(core);
  core->work_ready.notify_all();
}

void FillRequestFunctions(VSAPI& api) {
  api.getFrame = GetFrame;
  api.getFrameAsync = GetFrameAsync;
  api.getFrameFilter = GetFrameFilter;
  api.requestFrameFilter = RequestFrameFilter;
  api.releaseFrameEarly = ReleaseFrameEarly;
  api.cacheFrame = CacheFrame;
  api.setFilterError = SetFilterError;
}

}  // namespace vs_core
