#!/usr/bin/env bash
# The main job: builds what it runs (Release) in build/: the plug-in
# libraries, tonewright with its manual page, and the sample tools, not the
# test suite (./run-tests.sh builds that); `cmake --install build` works after
# either. It makes a short H.264 clip with sound, corrects it with
# `tonewright sample.mp4 corrected.mp4` and draws a before/after picture from
# the two files; it runs the same clip as a YUV4MPEG2 stream with a report of
# what the filter decided, plots the default target curve and two fade-ins at
# two dynamicity settings, and draws a dark gradient corrected at 8 and at 10
# bits side by side. Everything goes under out/demo/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps cmake make g++ libpng-dev pkg-config libavformat-dev libavcodec-dev \
  libavfilter-dev libavutil-dev libswscale-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)" --target installed_files make_sample before_after_png \
  plot_target_curve >/dev/null

out=out/demo
frames=(10 31 55 72 85 92)
mkdir -p "$out"
tonewright=$(pwd)/build/tools/tonewright/tonewright

# A video file, as users bring one: H.264 with AAC sound, corrected in one
# command; the sound is copied as it was.
build/tools/sample/make_sample --video "$out/sample.mp4"
echo "+ tonewright sample.mp4 corrected.mp4 (in $out)"
(cd "$out" && "$tonewright" sample.mp4 corrected.mp4)
build/tools/sample/before_after_png "$out/sample.mp4" "$out/corrected.mp4" \
  "$out/before_after.png" "${frames[@]}"

# The same clip as a YUV4MPEG2 stream, with what the filter decided.
build/tools/sample/make_sample "$out/sample.y4m"
"$tonewright" --report "$out/report.csv" --plot "$out/decisions.png" \
  "$out/sample.y4m" "$out/corrected.y4m"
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

# A dark gradient stretched hard (--end 64: a gain near 7): from 8-bit codes
# the levels in use stand 7 apart and band; from 10-bit codes they fill in.
build/tools/sample/make_sample --dark-gradient-8bit "$out/dark_gradient_8bit.y4m"
build/tools/sample/make_sample --dark-gradient "$out/dark_gradient_10bit.y4m"
for bits in 8 10; do
  "$tonewright" --quiet --end 64 "$out/dark_gradient_${bits}bit.y4m" \
    "$out/dark_gradient_${bits}bit_corrected.y4m"
done
build/tools/sample/before_after_png "$out/dark_gradient_8bit_corrected.y4m" \
  "$out/dark_gradient_10bit_corrected.y4m" "$out/dark_gradient_8_beside_10.png" 0

here=$(pwd)
echo "sample clip:     $here/$out/sample.mp4 (dim scenes, a cut at frame 30, a fade from 60, flat grey from 85; H.264 and AAC)"
echo "corrected clip:  $here/$out/corrected.mp4 (H.264 again, its sound copied)"
echo "before | after:  $here/$out/before_after.png (frames ${frames[*]})"
echo "as a stream:     $here/$out/sample.y4m, corrected to $here/$out/corrected.y4m"
echo "target curve:    $here/$out/target_curve.png"
echo "what it decided: $here/$out/report.csv, plotted in $here/$out/decisions.png"
echo "fade-in:         $here/$out/fade_in.y4m, corrected and plotted at dynamicity 5 and 25:"
echo "                 $here/$out/fade_in_dynamicity_5.png, $here/$out/fade_in_dynamicity_25.png"
echo "lit fade-in:     $here/$out/lit_fade_in.y4m, plotted at dynamicity 5 and 25:"
echo "                 $here/$out/lit_fade_in_dynamicity_5.png, $here/$out/lit_fade_in_dynamicity_25.png"
echo "                 frames ${lit_frames[*]} at 5 | 25: $here/$out/lit_fade_in_5_beside_25.png"
echo "dark gradient:   corrected from 8 and from 10 bits: $here/$out/dark_gradient_8_beside_10.png"
