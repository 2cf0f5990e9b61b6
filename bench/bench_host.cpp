/*
 * Hands every benchmark the one shared host, built on first call.
 */
#include "bench_host.h"

BenchHost& Host() {
  static BenchHost host;
  return host;
}
