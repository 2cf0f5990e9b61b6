/*
 * Keeps one record per frame in chunks of 1024 that are made on first write, with the full
 * statistics held in a separate map that shrinks as decisions are made. Public methods take the
 * one mutex and hand off to private helpers (Find, At, Decided, Decide, DecideFrom, ChainTo,
 * Store), which assume it is held. Statistics follow a claim protocol: ClaimStatistics marks a
 * frame as being computed, and StoreStatistics or DropClaim ends the claim and wakes every waiter
 * on changed_. Decide needs k's and k-1's open statistics, and DecideFrom carries decisions
 * forward from a frame.
 */
#include "plugin/vapoursynth/decision_memo.h"

namespace plugin::vs {

DecisionMemo::DecisionMemo(int frame_count, const correction::FilterSettings& full,
                           const correction::FilterSettings& limited)
    : frame_count_(frame_count), full_(full), limited_(limited) {}

const FrameRecord* DecisionMemo::Find(int k) const {
  // Never makes a chunk, so queries about unseen frames return null without growing the map; frame
  // 2050, for example, is slot 2 of chunk 2.
  const auto it = chunks_.find(k / kChunkFrames);
  return it == chunks_.end() ? nullptr : &(*it->second)[k % kChunkFrames];
}

FrameRecord& DecisionMemo::At(int k) {
  // operator[] inserts an empty pointer for a new chunk index, which the next line fills.
  std::unique_ptr<Chunk>& chunk = chunks_[k / kChunkFrames];
  if (!chunk) chunk = std::make_unique<Chunk>();
  return (*chunk)[k % kChunkFrames];
}

// Takes no lock; every caller already holds it.
bool DecisionMemo::Decided(int k) const {
  const FrameRecord* record = Find(k);
  return record && record->has_decision;
}

bool DecisionMemo::HasStatistics(int k) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  const FrameRecord* record = Find(k);
  return record && record->has_statistics;
}

bool DecisionMemo::HasDecision(int k) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return Decided(k);
}

std::vector<int> DecisionMemo::MissingStatistics(int k) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> missing;
  // For frame 0 the loop checks frame 0 alone; for any other k it checks k-1, then k.
  if (Decided(k)) return missing;
  for (int j = k > 0 ? k - 1 : k; j <= k; ++j) {
    const FrameRecord* record = Find(j);
    if (!record || !record->has_statistics) missing.push_back(j);
  }
  return missing;
}

bool DecisionMemo::ClaimStatistics(int k) {
  std::unique_lock<std::mutex> lock(mutex_);
  FrameRecord& record = At(k);
  // Waits while another request holds the claim. When that claim ends, the statistics may have
  // been stored (false) or given up, and then this caller takes the claim.
  changed_.wait(lock, [&record] { return !record.statistics_claimed; });
  if (record.has_statistics) return false;
  record.statistics_claimed = true;
  return true;
}

void DecisionMemo::DropClaim(int k) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    At(k).statistics_claimed = false;
  }
  changed_.notify_all();
}

void DecisionMemo::StoreStatistics(int k, const correction::FrameStatistics& stats,
                                   bool limited_range) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    FrameRecord& record = At(k);
    // A repeated store keeps the first statistics but still clears the claim below, so waiters are
    // released.
    if (!record.has_statistics) {
      open_statistics_.emplace(k, stats);
      record.has_statistics = true;
      record.limited_range = limited_range;
      record.levels = {stats.black_point, stats.white_point, stats.measured_level};
    }
    record.statistics_claimed = false;
  }
  changed_.notify_all();
}

bool DecisionMemo::TryDecide(int k) {
  const std::lock_guard<std::mutex> lock(mutex_);
  return Decide(k);
}

void DecisionMemo::DecideOnward(int k) {
  const std::lock_guard<std::mutex> lock(mutex_);
  DecideFrom(k);
}

bool DecisionMemo::AwaitDecision(int k) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Checked again after each wake, since whoever stored statistics may have decided k from them.
  while (!Decided(k)) {
    const Chain chain = ChainTo(k);
    // Statistics nobody is computing, or a stretch too long, are for the caller's walk back to
    // fetch.
    if (chain.lacking) return false;
    if (!chain.computing) {
      // Everything is in, but whoever stored the last of it has not decided
      // from it yet.
      DecideFrom(chain.first);
      return Decided(k);
    }
    changed_.wait(lock);
  }
  return true;
}

// Back from k over the undecided frames to a decided one or frame 0.
DecisionMemo::Chain DecisionMemo::ChainTo(int k) const {
  Chain chain{k, false, false};
  for (; chain.first >= 0; --chain.first) {
    if (Decided(chain.first)) break;
    const FrameRecord* record = Find(chain.first);
    // Lacking when the stretch reaches kAwaitReach frames or a frame has neither statistics nor a
    // claim. For example, with k 10, frames 8 to 10 undecided with statistics and 7 decided, the
    // loop stops at 7 and first becomes 8.
    if (k - chain.first >= kAwaitReach || !record ||
        (!record->has_statistics && !record->statistics_claimed)) {
      chain.lacking = true;
      return chain;
    }
    chain.computing = chain.computing || !record->has_statistics;
  }
  // Steps back onto the first undecided frame; a walk past frame 0 ends at -1 and gives 0.
  ++chain.first;
  return chain;
}

void DecisionMemo::DecideFrom(int k) {
  for (int j = k; j < frame_count_; ++j) {
    const FrameRecord* record = Find(j);
    // A frame decided before was decided with what follows from it.
    if (!record || !record->has_statistics || (j > k && record->has_decision)) break;
    // A failure at k itself does not stop the walk: k+1 may still be decided by a scene change,
    // which needs only k's signature.
    if (!Decide(j) && j > k) break;
  }
}

// TryDecide with the lock held.
bool DecisionMemo::Decide(int k) {
  if (Decided(k)) return true;
  const auto own = open_statistics_.find(k);
  // Once k's statistics are dropped, k is already decided, so a missing entry here means they are
  // not in yet.
  if (own == open_statistics_.end()) return false;
  const correction::FrameCorrection& correction = At(k).limited_range ? limited_ : full_;
  correction::CorrectionHistory history;
  if (k > 0) {
    const auto previous = open_statistics_.find(k - 1);
    // k-1's signature is needed even for a scene change.
    if (previous == open_statistics_.end()) return false;
    history.prev_signature = previous->second.scene_signature;
    if (Decided(k - 1)) {
      const correction::CorrectionDecision& before = Find(k - 1)->decision;
      history.prev_black_point = before.black_point_used;
      history.prev_gain = before.gain;
    } else {
      // Without k-1's decision only a scene change, which ignores it, decides.
      const correction::CorrectionDecision decision = correction::DecideCorrection(
          own->second, correction.settings(), correction.target_curve(), history);
      if (!decision.scene_change) return false;
      Store(k, decision);
      return true;
    }
  }
  Store(k, correction::DecideCorrection(own->second, correction.settings(),
                                        correction.target_curve(), history));
  return true;
}

void DecisionMemo::Store(int k, const correction::CorrectionDecision& decision) {
  FrameRecord& record = At(k);
  record.decision = decision;
  record.has_decision = true;
  // Deciding k may finish k-1's statistics, and k's own when k+1 is decided or k is the last
  // frame.
  DropFinishedStatistics(k - 1);
  DropFinishedStatistics(k);
}

// Frame j's statistics serve the decisions of j and j + 1 only.
void DecisionMemo::DropFinishedStatistics(int j) {
  if (j < 0 || !Decided(j)) return;
  // The last frame's statistics go as soon as it alone is decided.
  if (j + 1 < frame_count_ && !Decided(j + 1)) return;
  open_statistics_.erase(j);
}

FrameRecord DecisionMemo::Record(int k) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  const FrameRecord* record = Find(k);
  // A copy; an unseen frame gives a default record with every flag false.
  return record ? *record : FrameRecord{};
}

const correction::FilterSettings& DecisionMemo::Settings(bool limited_range) const {
  return limited_range ? limited_.settings() : full_.settings();
}

size_t DecisionMemo::OpenStatisticsCount() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return open_statistics_.size();
}

}  // namespace plugin::vs
