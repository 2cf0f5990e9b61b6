#!/usr/bin/env bash
# The main job: builds what it runs (Release) in build/: the plug-in, tonewright
# and the sample tools, not the test suite (./run-tests.sh builds that). It
# generates the sample clip, corrects it with tonewright, and writes a
# before/after picture, a plot of the default target curve and plots of what
# the filter decided, for the sample clip and for two fade-ins at two
# dynamicity settings, and the lit fade-in's frames at both settings side by
# side, under out/demo/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps cmake make g++ libpng-dev pkg-config libavformat-dev libavcodec-dev \
  libavfilter-dev libavutil-dev libswscale-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tonewright make_sample before_after_png \
  plot_target_curve >/dev/null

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

# The lit room: each frame's own gain rises and falls back during the fade,
# so the smoothing has to come down after it. Dynamicity 5 on the left, 25
# on the right: when the fade ends, then 1, 2 and 4 seconds later.
lit_frames=(110 135 160 210)
build/tools/sample/make_sample --lit-fade-in "$out/lit_fade_in.y4m"
for dynamicity in 5 25; do
  build/tools/tonewright/tonewright --dynamicity "$dynamicity" \
    --plot "$out/lit_fade_in_dynamicity_$dynamicity.png" \
    "$out/lit_fade_in.y4m" "$out/lit_fade_in_dynamicity_$dynamicity.y4m"
done
build/tools/sample/before_after_png "$out/lit_fade_in_dynamicity_5.y4m" \
  "$out/lit_fade_in_dynamicity_25.y4m" "$out/lit_fade_in_5_beside_25.png" "${lit_frames[@]}"

here=$(pwd)
echo "sample clip:     $here/$out/sample.y4m (dim scenes, a cut at frame 30, a fade from 60, flat grey from 85)"
echo "corrected clip:  $here/$out/corrected.y4m"
echo "before | after:  $here/$out/before_after.png (frames ${frames[*]})"
echo "target curve:    $here/$out/target_curve.png"
echo "what it decided: $here/$out/report.csv, plotted in $here/$out/decisions.png"
echo "fade-in:         $here/$out/fade_in.y4m, corrected and plotted at dynamicity 5 and 25:"
echo "                 $here/$out/fade_in_dynamicity_5.png, $here/$out/fade_in_dynamicity_25.png"
echo "lit fade-in:     $here/$out/lit_fade_in.y4m, plotted at dynamicity 5 and 25:"
echo "                 $here/$out/lit_fade_in_dynamicity_5.png, $here/$out/lit_fade_in_dynamicity_25.png"
echo "                 frames ${lit_frames[*]} at 5 | 25: $here/$out/lit_fade_in_5_beside_25.png"
