/*
 * Runs a VapourSynth core with the levelwise plug-in loaded, invokes its Levelwise function with
 * typed arguments, and requests frames asynchronously with a cap on how many are pending. Request
 * gives each getFrameAsync call a slot naming its batch and position. Deliver stores the finished
 * frame at that position under the batch's mutex, and Request waits on a condition variable until
 * every frame has arrived. Results therefore come back in request order, whatever order they
 * complete in. ReadOutput turns a frame into packed planes and its Levelwise properties, and log
 * messages are gathered under a mutex for Messages to copy.
 */
#include "vapoursynth/support/vs_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <numeric>
#include <random>

namespace vs_test {

namespace {

void Collect(int type, const char* message, void* user_data) {
  // user_data is the pair made in the constructor: the session's log mutex and its message list.
  auto* messages = static_cast<std::pair<std::mutex*, std::vector<std::string>*>*>(user_data);
  const std::lock_guard<std::mutex> lock(*messages->first);
  messages->second->push_back(std::to_string(type) + ": " + message);
}

void FreeCollector(void* user_data) {
  // Frees that pair when the core drops the log handler.
  delete static_cast<std::pair<std::mutex*, std::vector<std::string>*>*>(user_data);
}

int64_t IntProperty(const VSMap* properties, const char* key, const VSAPI* vsapi) {
  int error = 0;
  const int64_t value = vsapi->mapGetInt(properties, key, 0, &error);
  // A missing or mistyped property fails the current test.
  EXPECT_EQ(error, 0) << key;
  return value;
}

// The requests of one Request call: the results, and how many are out.
struct Batch {
  std::mutex mutex;
  std::condition_variable changed;
  int outstanding = 0;
  std::vector<FrameResult> results;
  const VSAPI* vsapi;
};

struct RequestSlot {
  Batch* batch;
  // The position in batch.results where this request's frame goes.
  size_t index;
};

void Deliver(void* user_data, const VSFrame* frame, int, VSNode*, const char* error) {
  auto* slot = static_cast<RequestSlot*>(user_data);
  Batch& batch = *slot->batch;
  FrameResult result;
  if (frame) {
    // The frame is copied and freed before the lock is taken, so copies from different threads run
    // in parallel.
    result.frame = ReadOutput(frame, batch.vsapi);
    batch.vsapi->freeFrame(frame);
  } else {
    // A failure without a message is stored as an empty error.
    result.error = error ? error : "";
  }
  const std::lock_guard<std::mutex> lock(batch.mutex);
  batch.results[slot->index] = std::move(result);
  --batch.outstanding;
  batch.changed.notify_all();
}

}  // namespace

VsSession::VsSession(int threads) : api_(getVapourSynthAPI(VAPOURSYNTH_API_VERSION)) {
  core_ = api_->createCore(0);
  // Worker threads that may run filters and delivery callbacks concurrently.
  api_->setThreadCount(threads, core_);
  api_->addLogHandler(
      Collect, FreeCollector,
      new std::pair<std::mutex*, std::vector<std::string>*>(&log_mutex_, &messages_), core_);
  VSMap* args = api_->createMap();
  api_->mapSetData(args, "path", LEVELWISE_VS_PLUGIN_PATH, -1, dtUtf8, maReplace);
  // Loads the plug-in through std.LoadPlugin. A failure is reported, but the constructor carries
  // on, so plugin_ may be null.
  VSMap* result = api_->invoke(api_->getPluginByNamespace("std", core_), "LoadPlugin", args);
  const char* error = api_->mapGetError(result);
  EXPECT_EQ(error, nullptr) << error;
  api_->freeMap(result);
  api_->freeMap(args);
  plugin_ = api_->getPluginByNamespace("levelwise", core_);
  EXPECT_NE(plugin_, nullptr);
}

VsSession::~VsSession() {
  api_->freeCore(core_);
}

VsSession::Call VsSession::Levelwise(VSNode* clip, const std::vector<Argument>& arguments) {
  VSMap* args = api_->createMap();
  api_->mapSetNode(args, "clip", clip, maReplace);
  for (const Argument& argument : arguments) {
    const char* name = argument.name.c_str();
    if (const auto* i = std::get_if<int64_t>(&argument.value)) {
      // Values are appended, so an argument given twice under one name becomes an array.
      api_->mapSetInt(args, name, *i, maAppend);
    } else if (const auto* d = std::get_if<double>(&argument.value)) {
      api_->mapSetFloat(args, name, *d, maAppend);
    } else {
      const std::string& text = std::get<std::string>(argument.value);
      api_->mapSetData(args, name, text.data(), static_cast<int>(text.size()), dtUtf8, maAppend);
    }
  }
  VSMap* result = api_->invoke(plugin_, "Levelwise", args);
  // clip stays empty when the call fails, and error stays empty when it succeeds.
  Call call{Wrap(nullptr), ""};
  if (const char* error = api_->mapGetError(result)) {
    call.error = error;
  } else {
    int error_code = 0;
    call.clip = Wrap(api_->mapGetNode(result, "clip", 0, &error_code));
  }
  api_->freeMap(result);
  api_->freeMap(args);
  return call;
}

std::vector<FrameResult> VsSession::Request(VSNode* clip, const std::vector<int>& order,
                                            int in_flight) {
  Batch batch;
  batch.vsapi = api_;
  batch.results.resize(order.size());
  std::vector<RequestSlot> slots(order.size());
  std::unique_lock<std::mutex> lock(batch.mutex);
  for (size_t i = 0; i < order.size(); ++i) {
    // Blocks until fewer than in_flight requests are pending, so in_flight must be at least 1 for
    // any request to be issued.
    batch.changed.wait(lock, [&] { return batch.outstanding < in_flight; });
    ++batch.outstanding;
    slots[i] = {&batch, i};
    // The lock is released around getFrameAsync because Deliver takes the same mutex and may run
    // before the call returns.
    lock.unlock();
    api_->getFrameAsync(order[i], clip, Deliver, &slots[i]);
    lock.lock();
  }
  // Every callback must finish before returning, since the slots and the batch live on this stack
  // frame.
  batch.changed.wait(lock, [&] { return batch.outstanding == 0; });
  return std::move(batch.results);
}

std::vector<OutputFrame> VsSession::Frames(VSNode* clip, const std::vector<int>& order,
                                           int in_flight) {
  std::vector<OutputFrame> frames;
  for (FrameResult& result : Request(clip, order, in_flight)) {
    EXPECT_TRUE(result.frame) << result.error;
    // A failed request yields a default OutputFrame in its place, so indices still match the
    // order.
    frames.push_back(result.frame.value_or(OutputFrame{}));
  }
  return frames;
}

std::vector<std::string> VsSession::Messages() const {
  const std::lock_guard<std::mutex> lock(log_mutex_);
  return messages_;
}

OutputFrame ReadOutput(const VSFrame* frame, const VSAPI* vsapi) {
  OutputFrame output;
  const VSVideoFormat& format = *vsapi->getVideoFrameFormat(frame);
  for (int plane = 0; plane < format.numPlanes; ++plane) {
    // Rows are read as bytes, width times bytesPerSample, skipping the padding up to each stride.
    const int width = vsapi->getFrameWidth(frame, plane) * format.bytesPerSample;
    const int height = vsapi->getFrameHeight(frame, plane);
    const uint8_t* rows = vsapi->getReadPtr(frame, plane);
    const ptrdiff_t stride = vsapi->getStride(frame, plane);
    std::vector<uint8_t>& bytes = output.planes[plane];
    for (int y = 0; y < height; ++y)
      bytes.insert(bytes.end(), rows + y * stride, rows + y * stride + width);
  }
  const VSMap* properties = vsapi->getFramePropertiesRO(frame);
  // A frame without LevelwiseGain keeps default properties and skips the reads below.
  if (vsapi->mapNumElements(properties, "LevelwiseGain") < 0) return output;
  LevelwiseProperties& p = output.properties;
  p.black_point = IntProperty(properties, "LevelwiseBlackPoint", vsapi);
  p.white_point = IntProperty(properties, "LevelwiseWhitePoint", vsapi);
  p.measured_level = IntProperty(properties, "LevelwiseMeasuredLevel", vsapi);
  p.black_point_used = IntProperty(properties, "LevelwiseBlackPointUsed", vsapi);
  int error = 0;
  // Gain is the one float property; the rest are integers.
  p.gain = vsapi->mapGetFloat(properties, "LevelwiseGain", 0, &error);
  EXPECT_EQ(error, 0) << "LevelwiseGain";
  p.scene_change = IntProperty(properties, "LevelwiseSceneChange", vsapi);
  p.corrected = IntProperty(properties, "LevelwiseCorrected", vsapi);
  return output;
}

std::vector<int> Ascending(int count) {
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

std::vector<int> Descending(int count) {
  std::vector<int> order = Ascending(count);
  std::reverse(order.begin(), order.end());
  return order;
}

std::vector<int> Shuffled(int count, uint32_t seed) {
  std::vector<int> order = Ascending(count);
  // A fixed seed gives the same order on every run.
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  return order;
}

}  // namespace vs_test
