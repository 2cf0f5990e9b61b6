// What one Levelwise instance knows about its frames, shared by every request
// and thread: each frame's statistics and decision, once computed.
//
// A frame's decision is what the filter gives for it when frames 0..k are
// served in order: the correction's decision for k's statistics, with the
// history frame k-1 left (its scene signature, black point used and gain).
// Frame 0 starts from a fresh history. A scene change takes the frame's own
// values, so its decision needs k-1's signature but not k-1's decision: the
// chain of decisions breaks at every scene change. The memo decides a frame
// as soon as what it needs is known, so every decision is made once and is
// the same whatever order the frames were asked for in.
//
// Statistics are kept in full (their 96-bin signature included) only while a
// decision still needs them: frame j's signature is dropped once j and j+1
// are decided. The levels the properties report stay for every frame seen.
//
// The lock guards the records alone: statistics are computed outside it, by
// whoever claimed them, and deciding a frame is a little arithmetic. Requests
// in flight together wait for each other only while statistics they need
// are being computed, which takes no more than one pass over a frame.
#ifndef LEVELWISE_PLUGIN_VAPOURSYNTH_DECISION_MEMO_H
#define LEVELWISE_PLUGIN_VAPOURSYNTH_DECISION_MEMO_H

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "correction/filter_settings.h"
#include "correction/frame_correction.h"
#include "correction/frame_statistics.h"

namespace plugin::vs {

// A frame's own levels, as its properties report them.
struct FrameLevels {
  int32_t black_point = 0;
  int32_t white_point = 0;
  int32_t measured_level = 0;
};

struct FrameRecord {
  bool has_statistics = false;
  bool statistics_claimed = false;  // being computed now
  bool limited_range = false;       // corrected with the limited-range settings
  bool has_decision = false;
  FrameLevels levels;
  correction::CorrectionDecision decision{};
};

class DecisionMemo {
 public:
  // Frames of full or unknown range are corrected with `full`, frames marked
  // limited range with `limited`.
  DecisionMemo(int frame_count, const correction::FilterSettings& full,
               const correction::FilterSettings& limited);

  bool HasStatistics(int k) const;
  bool HasDecision(int k) const;

  // Frames among k-1 and k whose statistics k's decision needs and the memo
  // lacks; none when k is decided.
  std::vector<int> MissingStatistics(int k) const;

  // True when the caller is to compute k's statistics: they are not in the
  // memo and nobody else is computing them (the caller then does, and ends
  // the claim with StoreStatistics, or DropClaim when that fails). While
  // someone else is, it waits for them.
  bool ClaimStatistics(int k);
  void DropClaim(int k);

  // The first statistics stored for a frame stay; they are the same every
  // time for the same source frame.
  void StoreStatistics(int k, const correction::FrameStatistics& stats, bool limited_range);

  // Decides frame k when its statistics, k-1's and either k-1's decision or
  // a scene change at k make that possible. True when k is decided.
  bool TryDecide(int k);

  // Decides k, then the frames after it as far as their statistics are in
  // and each follows from the one before or starts a scene: what new
  // statistics of k may have made possible.
  void DecideOnward(int k);

  // Waits while k's decision lacks only statistics that others are
  // computing now; true once k is decided, false when it lacks statistics
  // nobody is computing (a walk back has to fetch them).
  bool AwaitDecision(int k);

  FrameRecord Record(int k) const;

  const correction::FilterSettings& Settings(bool limited_range) const;

  // Full statistics kept now (for tests of the memo's size).
  size_t OpenStatisticsCount() const;

 private:
  static constexpr int kChunkFrames = 1024;
  // How far back from a frame AwaitDecision looks for the frames its
  // decision waits on: farther than the frames a core keeps in flight. A
  // longer undecided stretch is a walk back's to fill in.
  static constexpr int kAwaitReach = 256;
  using Chunk = std::array<FrameRecord, kChunkFrames>;

  const FrameRecord* Find(int k) const;
  FrameRecord& At(int k);
  bool Decided(int k) const;
  bool Decide(int k);
  void DecideFrom(int k);

  // The undecided frames up to k, from `first`: whether statistics are
  // lacking that nobody computes, or are being computed.
  struct Chain {
    int first;
    bool lacking;
    bool computing;
  };
  Chain ChainTo(int k) const;
  void Store(int k, const correction::CorrectionDecision& decision);
  void DropFinishedStatistics(int k);

  const int frame_count_;
  const correction::FrameCorrection full_;
  const correction::FrameCorrection limited_;
  mutable std::mutex mutex_;
  // Signalled whenever statistics are stored or given up.
  std::condition_variable changed_;
  // Records in chunks made as frames are first seen, so a long clip costs
  // only for the frames asked about.
  std::unordered_map<int, std::unique_ptr<Chunk>> chunks_;
  std::unordered_map<int, correction::FrameStatistics> open_statistics_;
};

}  // namespace plugin::vs

#endif
