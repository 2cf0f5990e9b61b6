// levelwise.Levelwise: checks the clip, reads the arguments and makes the
// four nodes of the filter (levelwise_vs.h). Every failure sets the error
// on `out`, named after the function, and releases what was taken.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "correction/limited_range.h"
#include "plugin/vapoursynth/filter_arguments.h"
#include "plugin/vapoursynth/levelwise_vs.h"

namespace plugin::vs {

namespace {

constexpr char kAcceptedFormats[] =
    "accepted formats are YUV 4:2:0, 4:2:2 and 4:4:4, Gray and RGB, with integer samples of 8 "
    "to 16 bits";

constexpr char kMarkedLimited[] = "Levelwise: frames marked limited range (_ColorRange 1)";
constexpr char kUntaggedLimited[] =
    "Levelwise: YUV frames without _ColorRange are limited range, as the core's resizers take "
    "them";

// A failure of creation, whose message is the whole error text.
struct CreationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One node reference, given back unless handed on.
class HeldNode {
 public:
  HeldNode(VSNode* node, const VSAPI* vsapi) : node_(node), vsapi_(vsapi) {}
  ~HeldNode() { vsapi_->freeNode(node_); }
  HeldNode(const HeldNode&) = delete;
  HeldNode& operator=(const HeldNode&) = delete;
  VSNode* get() const { return node_; }
  VSNode* HandOver() { return std::exchange(node_, nullptr); }

 private:
  VSNode* node_;
  const VSAPI* vsapi_;
};

std::optional<correction::FrameFormat> FormatOf(const VSVideoFormat& format) {
  if (format.sampleType != stInteger || format.bitsPerSample < 8 || format.bitsPerSample > 16) {
    return std::nullopt;
  }
  const int bits = format.bitsPerSample;
  if (format.colorFamily == cfRGB)
    return correction::FrameFormat{correction::ColourFamily::Rgb, bits};
  if (format.colorFamily == cfGray) {
    return correction::FrameFormat{correction::ColourFamily::Gray, bits};
  }
  const bool yuv_subsampling = (format.subSamplingW == 1 && format.subSamplingH == 1) ||
                               (format.subSamplingW == 1 && format.subSamplingH == 0) ||
                               (format.subSamplingW == 0 && format.subSamplingH == 0);
  if (format.colorFamily == cfYUV && yuv_subsampling) {
    return correction::FrameFormat{correction::ColourFamily::Yuv, bits};
  }
  return std::nullopt;
}

std::string FormatName(const VSVideoFormat& format, const VSAPI* vsapi) {
  char name[32] = "an unnamed format";
  vsapi->getVideoFormatName(&format, name);
  return name;
}

// Float samples are taken as integers of 16 bits, with the family and
// subsampling kept: the conversion a script makes first.
std::string FloatAdvice(const VSVideoFormat& format, VSCore* core, const VSAPI* vsapi) {
  VSVideoFormat integer{};
  if (!vsapi->queryVideoFormat(&integer, format.colorFamily, stInteger, 16, format.subSamplingW,
                               format.subSamplingH, core)) {
    return "";
  }
  return " (float samples); convert them to integers first, e.g. resize.Point(format=vs." +
         FormatName(integer, vsapi) + ")";
}

correction::FrameFormat CheckedFormat(const VSVideoInfo& vi, VSCore* core, const VSAPI* vsapi) {
  if (vi.format.colorFamily == cfUndefined) {
    throw CreationError(std::string("Levelwise: the clip's format varies from frame to frame; ") +
                        kAcceptedFormats);
  }
  const std::optional<correction::FrameFormat> format = FormatOf(vi.format);
  if (!format) {
    const std::string advice =
        vi.format.sampleType == stFloat ? FloatAdvice(vi.format, core, vsapi) : "";
    throw CreationError("Levelwise: the clip is " + FormatName(vi.format, vsapi) + advice + "; " +
                        kAcceptedFormats);
  }
  if (vi.width == 0 || vi.height == 0) {
    throw CreationError(
        "Levelwise: the clip's frame size varies from frame to frame; it must "
        "be constant");
  }
  return *format;
}

// The note logged when a limited-range frame is first corrected with levels
// of its own, for what made it limited range; empty when the call gave both
// min and max.
std::string LimitedRangeNote(const FilterArguments& arguments, std::string_view reason) {
  return correction::LimitedRangeNote(reason, arguments.limited_range_levels,
                                      correction::kLimitedRangeLevels, "");
}

// The internal nodes' frames are 1x1 tokens, one per source frame.
VSVideoInfo TokenVideoInfo(const VSVideoInfo& source, VSCore* core, const VSAPI* vsapi) {
  VSVideoInfo vi = source;
  vsapi->queryVideoFormat(&vi.format, cfGray, stInteger, 8, 0, 0, core);
  vi.width = 1;
  vi.height = 1;
  return vi;
}

// An internal node over one dependency. When the core refuses it, its data
// is freed as the node would have freed it.
template <class Data>
VSNode* MakeNode(const char* name, const VSVideoInfo& vi, VSFilterGetFrame get_frame,
                 VSFilterFree free, const VSFilterDependency& dependency,
                 std::unique_ptr<Data> data, VSCore* core, const VSAPI* vsapi) {
  VSNode* node = vsapi->createVideoFilter2(name, &vi, get_frame, free, fmParallel, &dependency, 1,
                                           data.get(), core);
  if (!node) {
    free(data.release(), core, vsapi);
    throw CreationError(std::string("Levelwise: the core refused the node ") + name);
  }
  data.release();
  return node;
}

void Create(const VSMap* in, VSMap* out, VSCore* core, const VSAPI* vsapi) {
  int error = 0;
  HeldNode input(vsapi->mapGetNode(in, "clip", 0, &error), vsapi);
  if (error) throw CreationError("Levelwise: no clip given");
  const VSVideoInfo vi = *vsapi->getVideoInfo(input.get());
  const correction::FrameFormat format = CheckedFormat(vi, core, vsapi);
  const FilterArguments arguments = ReadFilterArguments(in, vsapi);
  auto clip = std::make_shared<LevelwiseClip>(
      format, vi.numFrames, arguments.settings, arguments.limited_range_settings,
      LimitedRangeNote(arguments, kMarkedLimited), LimitedRangeNote(arguments, kUntaggedLimited));

  // Each node asks for frame k alone of what it reads for its frame k, but
  // for the decision node, which reads the statistics of k-1 too.
  HeldNode source(
      MakeNode(kSourceNodeName, vi, SourceGetFrame, SourceFree, {input.get(), rpStrictSpatial},
               std::make_unique<SourceNode>(SourceNode{vsapi->addNodeRef(input.get())}), core,
               vsapi),
      vsapi);
  const VSVideoInfo token_vi = TokenVideoInfo(vi, core, vsapi);
  VSNode* statistics = MakeNode(kStatisticsNodeName, token_vi, StatisticsGetFrame, StatisticsFree,
                                {source.get(), rpStrictSpatial},
                                std::make_unique<StatisticsNode>(StatisticsNode{
                                    clip, vsapi->addNodeRef(source.get()),
                                    vsapi->newVideoFrame(&token_vi.format, 1, 1, nullptr, core)}),
                                core, vsapi);
  auto decision_data = std::make_unique<DecisionNode>(DecisionNode{
      clip, statistics, nullptr, vsapi->newVideoFrame(&token_vi.format, 1, 1, nullptr, core)});
  DecisionNode* decision_node = decision_data.get();
  HeldNode decisions(MakeNode(kDecisionNodeName, token_vi, DecisionGetFrame, DecisionFree,
                              {statistics, rpGeneral}, std::move(decision_data), core, vsapi),
                     vsapi);
  decision_node->self = decisions.get();

  const VSFilterDependency dependencies[] = {{source.get(), rpStrictSpatial},
                                             {decisions.get(), rpStrictSpatial}};
  auto output_data =
      std::make_unique<OutputNode>(OutputNode{clip, source.get(), decisions.get(), vi});
  vsapi->createVideoFilter(out, kFunctionName, &vi, OutputGetFrame, OutputFree, fmParallel,
                           dependencies, 2, output_data.get(), core);
  // When the core refused it, it said why; the other nodes go on the way out.
  if (vsapi->mapGetError(out)) return;
  output_data.release();
  // Its frames are whole source frames, which the output node asks for once
  // and the statistics node only for frames a walk back needs: a cache
  // would only keep them in memory.
  vsapi->setCacheMode(source.get(), cmForceDisable);
  source.HandOver();
  decisions.HandOver();
}

}  // namespace

void VS_CC CreateLevelwise(const VSMap* in, VSMap* out, void*, VSCore* core, const VSAPI* vsapi) {
  try {
    Create(in, out, core, vsapi);
  } catch (const CreationError& error) {
    vsapi->mapSetError(out, error.what());
  } catch (const std::exception& error) {
    vsapi->mapSetError(out, (std::string("Levelwise: ") + error.what()).c_str());
  } catch (...) {
    vsapi->mapSetError(out, "Levelwise: the filter could not be made");
  }
}

}  // namespace plugin::vs
