// What the statistics kernels inline, said in the code rather than left to
// the compiler's size limits: those limits count the whole file, so a
// change anywhere in it could move a call into or out of a row loop, and
// with it the loop's registers and speed. The counters' steps and what a
// row loop does per pair of vectors are forced inline; what runs once per
// row end or per frame is kept out of line. Helpers smaller than a call
// (the lane operations' sums and carries) are left to the compiler, which
// inlines them under any limit.
#ifndef LEVELWISE_CORRECTION_X86_INLINING_H
#define LEVELWISE_CORRECTION_X86_INLINING_H

#if defined(_MSC_VER) && !defined(__clang__)
#define LEVELWISE_INLINE __forceinline
#define LEVELWISE_INLINE_LAMBDA
#define LEVELWISE_NOINLINE __declspec(noinline)
#else
#define LEVELWISE_INLINE inline __attribute__((always_inline))
#define LEVELWISE_INLINE_LAMBDA __attribute__((always_inline))
#define LEVELWISE_NOINLINE __attribute__((noinline))
#endif

#endif
