// Counting samples into bins with whole vectors: each sample becomes a lane
// with one bit set, the bit of its bin, and the lanes are added up bit
// position by bit position (a positional population count). Adding is done
// with carry-save adders: three vectors of equal weight give their bitwise
// sum and their bitwise carries, of twice the weight, with two or five
// logical instructions and no carry crossing a bit. A tree of them turns
// sixteen vectors into one of sixteen times their weight, and the counts per
// bit position are taken out of a vector (a few instructions per bit) only
// for what comes out at the top of two such trees, and at the end.
//
// Nothing here overflows: every bit of every vector kept is a digit of an
// exact count, and the digits are all taken out at the end. The counts taken
// out add up modulo 2^32.
//
// The lane operations (LaneOps) come from the instruction set's own
// lane_ops_*.h, inside an unnamed namespace, so that every function
// instantiated from these templates is local to the file compiled with that
// set's flags. Each instruction set's file runs its own row loops and calls
// down into these counters; nothing here calls back into it.
#ifndef LEVELWISE_CORRECTION_X86_POSITIONAL_COUNT_H
#define LEVELWISE_CORRECTION_X86_POSITIONAL_COUNT_H

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "correction/x86/inlining.h"

namespace correction::x86 {

// The register type Vector and what the counting does with it: Sum is the
// bitwise a ^ b ^ c, Carry the bitwise majority of a, b and c, and
// AddColumns adds `weight` times the number of lanes with bit j set to
// counts[j], for j < positions.
template <class Ops>
concept LaneOps = requires(typename Ops::Vector v, uint32_t weight, int positions,
                           uint32_t* counts) {
  { Ops::Zero() } -> std::same_as<typename Ops::Vector>;
  { Ops::Sum(v, v, v) } -> std::same_as<typename Ops::Vector>;
  { Ops::Carry(v, v, v) } -> std::same_as<typename Ops::Vector>;
  Ops::AddColumns(v, weight, positions, counts);
};

// A tree of carry-save adders fed two vectors at a time, the pairs counted
// by the caller (trees fed side by side share one count). Every eighth pair
// gives a vector of sixteen times the weight of its inputs; the rest of the
// count stays in the digits kept here. Plain named members, no arrays: the
// compiler keeps such a struct in registers through a loop.
template <LaneOps Ops>
struct CarrySaveTree {
  using Vector = typename Ops::Vector;

  // Adds a and b to `digit` and returns their carries.
  static LEVELWISE_INLINE Vector Add(Vector& digit, Vector a, Vector b) {
    const Vector carry = Ops::Carry(digit, a, b);
    digit = Ops::Sum(digit, a, b);
    return carry;
  }

  // Adds pair number `pair` (0, 1, 2, ...); returns true, with the vector of
  // sixteen times the weight in `out`, on every eighth.
  LEVELWISE_INLINE bool AddPair(unsigned pair, Vector a, Vector b, Vector& out) {
    const Vector two = Add(ones, a, b);
    if ((pair & 1) == 0) {
      waiting_two = two;
      return false;
    }
    return AddFour(pair, Add(twos, waiting_two, two), out);
  }

  // Adds pairs number `pair` (even) and pair + 1 at once: a, b and c, d.
  LEVELWISE_INLINE bool AddTwoPairs(unsigned pair, Vector a, Vector b, Vector c, Vector d,
                                    Vector& out) {
    const Vector first = Add(ones, a, b);
    const Vector second = Add(ones, c, d);
    return AddFour(pair + 1, Add(twos, first, second), out);
  }

  // Adds pairs number `pair` (a multiple of four) to pair + 3 at once,
  // without a branch until their carries of eight times the weight.
  LEVELWISE_INLINE bool AddFourPairs(unsigned pair, const Vector (&a)[4], const Vector (&b)[4],
                                     Vector& out) {
    const Vector two0 = Add(ones, a[0], b[0]);
    const Vector two1 = Add(ones, a[1], b[1]);
    const Vector four0 = Add(twos, two0, two1);
    const Vector two2 = Add(ones, a[2], b[2]);
    const Vector two3 = Add(ones, a[3], b[3]);
    const Vector four1 = Add(twos, two2, two3);
    return AddEight(pair + 3, Add(fours, four0, four1), out);
  }

  // The carries of pair number `pair` (odd) and the one before it.
  LEVELWISE_INLINE bool AddFour(unsigned pair, Vector four, Vector& out) {
    if ((pair & 2) == 0) {
      waiting_four = four;
      return false;
    }
    return AddEight(pair, Add(fours, waiting_four, four), out);
  }

  // The carries of pair number `pair` (3 more than a multiple of four) and
  // the three before it.
  LEVELWISE_INLINE bool AddEight(unsigned pair, Vector eight, Vector& out) {
    if ((pair & 4) == 0) {
      waiting_eight = eight;
      return false;
    }
    out = Add(eights, waiting_eight, eight);
    return true;
  }

  // Hands every digit still held after `pairs` pairs to take(vector, weight).
  template <std::invocable<Vector, uint32_t> Take>
  LEVELWISE_INLINE void ForEachDigit(unsigned pairs, Take take) const {
    take(ones, 1u);
    take(twos, 2u);
    take(fours, 4u);
    take(eights, 8u);
    if (pairs & 1) take(waiting_two, 2u);
    if (pairs & 2) take(waiting_four, 4u);
    if (pairs & 4) take(waiting_eight, 8u);
  }

  Vector ones = Ops::Zero();
  Vector twos = Ops::Zero();
  Vector fours = Ops::Zero();
  Vector eights = Ops::Zero();
  Vector waiting_two = Ops::Zero();
  Vector waiting_four = Ops::Zero();
  Vector waiting_eight = Ops::Zero();
};

// What comes out of a first tree, sixteen at a time through a second one;
// touched once per eight pairs, so it may live in memory.
template <LaneOps Ops>
class UpperDigits {
 public:
  using Vector = typename Ops::Vector;

  // Counts for `positions` bit positions go to counts[0..positions); the
  // upper digits of several first trees may share their counts.
  UpperDigits(uint32_t* counts, int positions) : counts_(counts), positions_(positions) {}

  // Inline: a row loop adds one every eighth pair, and a call there would
  // make it give up the registers that hold its digits.
  LEVELWISE_INLINE void Add(Vector sixteens) {
    waiting_[waiting_count_++] = sixteens;
    if (waiting_count_ < kWaiting) return;
    waiting_count_ = 0;
    for (int i = 0; i < kWaiting; i += 2) {
      Vector top;
      if (tree_.AddPair(pairs_++, waiting_[i], waiting_[i + 1], top)) TakeOut(top, 16u * 16u);
    }
  }

  // The same through a call, for the pair at a row's end, which a row
  // counts at most once.
  LEVELWISE_NOINLINE void AddAtRowEnd(Vector sixteens) { Add(sixteens); }

  // Adds the count that `v` stands for, each of its bits worth `weight`,
  // through a call: for the digits that a first tree holds at the end of a
  // frame, which come in registers.
  LEVELWISE_NOINLINE void TakeOutAtEnd(Vector v, uint32_t weight) { TakeOut(v, weight); }

  // Adds every count still held here; once per frame, so out of line.
  LEVELWISE_NOINLINE void Finish() {
    for (int i = 0; i < waiting_count_; ++i)
      TakeOut(waiting_[i], 16u);
    tree_.ForEachDigit(pairs_, [this](Vector v, uint32_t weight)
                                   LEVELWISE_INLINE_LAMBDA { TakeOut(v, 16u * weight); });
  }

 private:
  static constexpr int kWaiting = 16;

  // Adds the count that `v` stands for, each of its bits worth `weight`.
  LEVELWISE_INLINE void TakeOut(Vector v, uint32_t weight) {
    Ops::AddColumns(v, weight, positions_, counts_);
  }

  uint32_t* counts_;
  int positions_;
  Vector waiting_[kWaiting];
  int waiting_count_ = 0;
  unsigned pairs_ = 0;
  CarrySaveTree<Ops> tree_;
};

// Counts the set bits of every lane added, per bit position. Kept in
// registers by the kernel's loop; only `upper` lives in memory.
template <LaneOps Ops>
class PositionalCounter {
 public:
  using Vector = typename Ops::Vector;

  explicit PositionalCounter(UpperDigits<Ops>& upper) : upper_(upper) {}

  LEVELWISE_INLINE void AddPair(unsigned pair, Vector a, Vector b) {
    Vector sixteens;
    if (tree_.AddPair(pair, a, b, sixteens)) upper_.Add(sixteens);
  }

  // Pairs number `pair` (even) and pair + 1.
  LEVELWISE_INLINE void AddTwoPairs(unsigned pair, Vector a, Vector b, Vector c, Vector d) {
    Vector sixteens;
    if (tree_.AddTwoPairs(pair, a, b, c, d, sixteens)) upper_.Add(sixteens);
  }

  // Pairs number `pair` (a multiple of four) to pair + 3: a[i] and b[i].
  LEVELWISE_INLINE void AddFourPairs(unsigned pair, const Vector (&a)[4], const Vector (&b)[4]) {
    Vector sixteens;
    if (tree_.AddFourPairs(pair, a, b, sixteens)) upper_.Add(sixteens);
  }

  // The pair at a row's end, whose carries go to the upper digits through a
  // call.
  LEVELWISE_INLINE void AddRowEndPair(unsigned pair, Vector a, Vector b) {
    Vector sixteens;
    if (tree_.AddPair(pair, a, b, sixteens)) upper_.AddAtRowEnd(sixteens);
  }

  // Adds every count still held after `pairs` pairs to the counts; the
  // counter is spent after. The digits go out one by one, by value, so that
  // they never need an address and stay in registers through the loop.
  LEVELWISE_INLINE void Finish(unsigned pairs) {
    UpperDigits<Ops>& upper = upper_;
    tree_.ForEachDigit(pairs, [&upper](Vector v, uint32_t weight)
                                  LEVELWISE_INLINE_LAMBDA { upper.TakeOutAtEnd(v, weight); });
    upper_.Finish();
  }

 private:
  CarrySaveTree<Ops> tree_;
  UpperDigits<Ops>& upper_;
};

}  // namespace correction::x86

#endif
