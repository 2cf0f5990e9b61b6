// A test core with the VapourSynth plug-in loaded through std.LoadPlugin, as
// a script loads it, and the means to call levelwise.Levelwise and request
// its frames in any order, with any number in flight, on the core's worker
// threads.
#ifndef LEVELWISE_TESTS_VAPOURSYNTH_VS_SESSION_H
#define LEVELWISE_TESTS_VAPOURSYNTH_VS_SESSION_H

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "VapourSynth4.h"
#include "vs_core/test_core.h"

namespace vs_test {

// A frame's visible bytes, each plane packed row after row.
using Planes = std::array<std::vector<uint8_t>, 3>;

struct NodeRelease {
  const VSAPI* vsapi;
  void operator()(VSNode* node) const { vsapi->freeNode(node); }
};
using Node = std::unique_ptr<VSNode, NodeRelease>;

// The properties Levelwise adds to every output frame.
struct LevelwiseProperties {
  int64_t black_point = 0;
  int64_t white_point = 0;
  int64_t measured_level = 0;
  int64_t black_point_used = 0;
  double gain = 0;
  int64_t scene_change = 0;
  int64_t corrected = 0;
  bool operator==(const LevelwiseProperties&) const = default;
};

struct OutputFrame {
  Planes planes;
  LevelwiseProperties properties;
  bool operator==(const OutputFrame&) const = default;
};

// A frame, or the error its request ended with.
struct FrameResult {
  std::optional<OutputFrame> frame;
  std::string error;
};

struct Argument {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

class VsSession {
 public:
  explicit VsSession(int threads = 1);
  ~VsSession();
  VsSession(const VsSession&) = delete;
  VsSession& operator=(const VsSession&) = delete;

  const VSAPI* api() const { return api_; }
  VSCore* core() const { return core_; }

  // levelwise.Levelwise(clip, arguments...): the clip, or none and the
  // error the call set.
  struct Call {
    Node clip;
    std::string error;
  };
  Call Levelwise(VSNode* clip, const std::vector<Argument>& arguments = {});

  // Requests `order` from `clip` with at most `in_flight` requests
  // outstanding; the results in the order of `order`.
  std::vector<FrameResult> Request(VSNode* clip, const std::vector<int>& order, int in_flight = 1);
  // The same, each frame required to succeed.
  std::vector<OutputFrame> Frames(VSNode* clip, const std::vector<int>& order, int in_flight = 1);

  // Every message the core logged, as "type: text".
  std::vector<std::string> Messages() const;

  Node Wrap(VSNode* node) const { return Node(node, NodeRelease{api_}); }

 private:
  const VSAPI* api_;
  VSCore* core_;
  VSPlugin* plugin_ = nullptr;
  mutable std::mutex log_mutex_;
  std::vector<std::string> messages_;
};

// The visible bytes of a frame's planes and its Levelwise properties.
OutputFrame ReadOutput(const VSFrame* frame, const VSAPI* vsapi);

// 0..count-1 in order; reversed; shuffled with a fixed seed.
std::vector<int> Ascending(int count);
std::vector<int> Descending(int count);
std::vector<int> Shuffled(int count, uint32_t seed);

}  // namespace vs_test

#endif
