#!/usr/bin/env bash
# The main job: builds everything (Release) in build/, generates the sample
# clip, corrects it with tonewright, and writes a before/after picture, a plot
# of the default target curve and plots of what the filter decided, for the
# sample clip and for a fade-in at two dynamicity settings, under out/demo/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps cmake make g++ libgtest-dev libbenchmark-dev libpng-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" >/dev/null

out=out/demo
frames=(10 31 55 72 85 92)
mkdir -p "$out"
build/tools/sample/make_sample "$out/sample.y4m"
build/tools/tonewright/tonewright --report "$out/report.csv" --plot "$out/decisions.png" \
  "$out/sample.y4m" "$out/corrected.y4m"
build/tools/sample/before_after_png "$out/sample.y4m" "$out/corrected.y4m" \
  "$out/before_after.png" "${frames[@]}"
build/tools/sample/plot_target_curve "$out/target_curve.png"

build/tools/sample/make_sample --fade-in "$out/fade_in.y4m"
for dynamicity in 5 25; do
  build/tools/tonewright/tonewright --dynamicity "$dynamicity" \
    --plot "$out/fade_in_dynamicity_$dynamicity.png" \
    "$out/fade_in.y4m" "$out/fade_in_dynamicity_$dynamicity.y4m"
done

here=$(pwd)
echo "sample clip:     $here/$out/sample.y4m (dim scenes, a cut at frame 30, a fade from 60, flat grey from 85)"
echo "corrected clip:  $here/$out/corrected.y4m"
echo "before | after:  $here/$out/before_after.png (frames ${frames[*]})"
echo "target curve:    $here/$out/target_curve.png"
echo "what it decided: $here/$out/report.csv, plotted in $here/$out/decisions.png"
echo "fade-in:         $here/$out/fade_in.y4m, corrected and plotted at dynamicity 5 and 25:"
echo "                 $here/$out/fade_in_dynamicity_5.png, $here/$out/fade_in_dynamicity_25.png"
