#!/usr/bin/env bash
# Builds everything (Release) in build/ and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps cmake make g++ libgtest-dev libbenchmark-dev libpng-dev \
  pkg-config libavformat-dev libavcodec-dev libavfilter-dev libavutil-dev libswscale-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
