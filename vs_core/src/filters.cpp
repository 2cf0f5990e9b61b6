// Filter nodes: their creation, checked as a real core checks the video
// description, and their references. A node's free callback runs once its
// last reference is gone, after the node has let go of its dependencies.
#include <numeric>

#include "core_internals.h"

namespace vs_core {

namespace {

// A video description passes when its format is wholly undefined (every field zero) or matches
// what QueryFormat derives, bytesPerSample and numPlanes included, and its rate, size and frame
// count keep the rules below.
bool ValidVideoInfo(const VSVideoInfo* vi) {
  const VSVideoFormat& format = vi->format;
  const bool undefined = format.colorFamily == cfUndefined && format.sampleType == 0 &&
                         format.bitsPerSample == 0 && format.bytesPerSample == 0 &&
                         format.subSamplingW == 0 && format.subSamplingH == 0 &&
                         format.numPlanes == 0;
  VSVideoFormat checked{};
  const bool valid_format =
      undefined ||
      (QueryFormat(&checked, format.colorFamily, format.sampleType, format.bitsPerSample,
                   format.subSamplingW, format.subSamplingH) &&
       checked.bytesPerSample == format.bytesPerSample && checked.numPlanes == format.numPlanes);
  // The rate is 0/0 or a reduced positive fraction: 30000/1001 passes, 50/2 fails as its gcd is 2,
  // and 25/0 fails.
  const bool reduced = (vi->fpsNum == 0 && vi->fpsDen == 0) ||
                       (vi->fpsNum > 0 && vi->fpsDen > 0 && std::gcd(vi->fpsNum, vi->fpsDen) == 1);
  // Width and height are both zero or both positive, and there is at least one frame.
  return valid_format && reduced && vi->width >= 0 && vi->height >= 0 &&
         (vi->width == 0) == (vi->height == 0) && vi->numFrames >= 1;
}

VSNode* CreateVideoFilter2(const char* name, const VSVideoInfo* vi, VSFilterGetFrame get_frame,
                           VSFilterFree free, int mode, const VSFilterDependency* dependencies,
                           int dependency_count, void* instance_data, VSCore* core) noexcept {
  // A missing getFrame or a mode outside fmParallel to fmFrameState is fatal, whereas a bad video
  // description only makes this return null.
  if (!get_frame) Fatal(core, std::string("createVideoFilter: no getFrame given by ") + name);
  if (mode < fmParallel || mode > fmFrameState) {
    Fatal(core, std::string("createVideoFilter: invalid filter mode given by ") + name);
  }
  if (!ValidVideoInfo(vi)) return nullptr;
  auto* node = new VSNode{core, name ? name : "", *vi, get_frame, free, mode, {}, instance_data};
  // Each dependency's source gains a reference that the node holds; ReleaseNode drops them all
  // when the node goes.
  for (int i = 0; i < dependency_count; ++i)
    node->dependencies.emplace_back(AddNodeReference(dependencies[i].source));
  return node;
}

void CreateVideoFilter(VSMap* out, const char* name, const VSVideoInfo* vi,
                       VSFilterGetFrame get_frame, VSFilterFree free, int mode,
                       const VSFilterDependency* dependencies, int dependency_count,
                       void* instance_data, VSCore* core) noexcept {
  VSNode* node = CreateVideoFilter2(name, vi, get_frame, free, mode, dependencies, dependency_count,
                                    instance_data, core);
  // A rejected description becomes an error in the output map instead of a clip.
  if (!node) {
    Api()->mapSetError(
        out, (std::string("The VSVideoInfo structure passed by ") + name + " is invalid.").c_str());
    return;
  }
  // mapConsumeNode hands the new node's reference to the map, appended under "clip".
  Api()->mapConsumeNode(out, "clip", node, maAppend);
}

void CreateAudioFilter(VSMap*, const char*, const VSAudioInfo*, VSFilterGetFrame, VSFilterFree, int,
                       const VSFilterDependency*, int, void*, VSCore* core) noexcept {
  // Any audio filter creation is fatal, as audio is not served.
  Fatal(core, "createAudioFilter: the test core serves no audio");
}

VSNode* CreateAudioFilter2(const char*, const VSAudioInfo*, VSFilterGetFrame, VSFilterFree, int,
                           const VSFilterDependency*, int, void*, VSCore* core) noexcept {
  Fatal(core, "createAudioFilter2: the test core serves no audio");
}

// Without caches there is nothing for these to change.
int SetLinearFilter(VSNode*) noexcept {
  return 0;
}
void SetCacheMode(VSNode*, int) noexcept {}
void SetCacheOptions(VSNode*, int, int, int) noexcept {}

// A null node is accepted and ignored.
void FreeNode(VSNode* node) noexcept {
  if (node) ReleaseNode(node);
}

VSNode* AddNodeRef(VSNode* node) noexcept {
  return AddNodeReference(node);
}

int GetNodeType(VSNode*) noexcept {
  // Every node is video.
  return mtVideo;
}

const VSVideoInfo* GetVideoInfo(VSNode* node) noexcept {
  return &node->vi;
}

const VSAudioInfo* GetAudioInfo(VSNode*) noexcept {
  return nullptr;
}

}  // namespace

// Relaxed order is enough to add a reference, because the caller already holds one that keeps the
// node alive.
VSNode* AddNodeReference(VSNode* node) {
  node->references.fetch_add(1, std::memory_order_relaxed);
  return node;
}

// Only the caller that takes the count from 1 to 0 frees the node; acq_rel makes every other
// holder's earlier writes visible before that. Dependencies are released before the filter's free
// callback runs, and the callback gets the table from Api().
void ReleaseNode(VSNode* node) {
  if (node->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  node->dependencies.clear();
  if (node->free) node->free(node->instance_data, node->core, Api());
  delete node;
}

void FillFilterFunctions(VSAPI& api) {
  api.createVideoFilter = CreateVideoFilter;
  api.createVideoFilter2 = CreateVideoFilter2;
  api.createAudioFilter = CreateAudioFilter;
  api.createAudioFilter2 = CreateAudioFilter2;
  api.setLinearFilter = SetLinearFilter;
  api.setCacheMode = SetCacheMode;
  api.setCacheOptions = SetCacheOptions;
  api.freeNode = FreeNode;
  api.addNodeRef = AddNodeRef;
  api.getNodeType = GetNodeType;
  api.getVideoInfo = GetVideoInfo;
  api.getAudioInfo = GetAudioInfo;
}

}  // namespace vs_core
