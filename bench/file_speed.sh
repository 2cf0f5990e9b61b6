#!/usr/bin/env bash
# The speed of correcting a video file, run by hand (never by ctest): a
# 1920x1080 H.264 clip with AAC sound, 300 frames, re-encoded with libx264 at
# crf 18, preset veryfast, its sound copied, by
#   - tonewright reading and writing the files itself (TONEWRIGHT_FILE_RUN);
#   - the media library alone, decode -> copy -> encode with no filter
#     (media_passthrough), which is what the tool adds to the re-encode;
#   - `ffmpeg -c:v libx264 -crf 18 -preset veryfast -c:a copy`, the same
#     re-encode with no filter, the mark to meet;
#   - the README's pipeline, ffmpeg | tonewright | ffmpeg, with the sound
#     taken from the input;
#   - `ffmpeg -vf normalize`, the ffmpeg program's own levels filter.
# Prints a Markdown table of the fastest of RUNS runs (the commands in turn,
# so that all meet the same load on a shared machine): seconds, ms per frame,
# CPU seconds (user and system, every process of the command), and both
# against the plain re-encode. On a machine others share, the CPU seconds
# are the steadier figure.
#
#   bench/file_speed.sh                      # build/ of this checkout
#   RUNS=5 TONEWRIGHT=/path/tonewright bench/file_speed.sh
#
# The clip is made once under WORK (default $TMPDIR/tonewright-file-speed)
# and kept for the next run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tool="${TONEWRIGHT:-$here/build/tools/tonewright/tonewright}"
passthrough="${MEDIA_PASSTHROUGH:-$here/build/tests/media/media_passthrough}"
runs="${RUNS:-3}"
work="${WORK:-${TMPDIR:-/tmp}/tonewright-file-speed}"
frames=300
export LC_ALL=C

# tonewright correcting a file directly; "$1" is INPUT, "$2" OUTPUT. Until
# the tool reads video files, the row says so.
TONEWRIGHT_FILE_RUN="${TONEWRIGHT_FILE_RUN:-"$tool" --quiet --video-option preset=veryfast}"

for needed in ffmpeg ffprobe /usr/bin/time; do
  command -v "$needed" >/dev/null || { echo "file_speed.sh: $needed is missing" >&2; exit 1; }
done
mkdir -p "$work"
input="$work/in.mp4"
out="$work/out.mp4"
trap 'rm -f "$out" "$work/stats"' EXIT

# Moving test pictures with a little grain, so that the encoder works about
# as hard as on camera footage (some 10 Mbit/s at crf 18); a tone for the
# sound.
if [[ ! -s $input ]]; then
  ffmpeg -v error -nostdin -y -f lavfi -i testsrc2=size=1920x1080:rate=25 \
    -f lavfi -i sine=frequency=440:sample_rate=48000 -frames:v "$frames" \
    -vf noise=alls=3:allf=t -c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p \
    -c:a aac -b:a 128k -shortest "$input.part.mp4"
  mv "$input.part.mp4" "$input"
fi

# The commands, each a function that bash -c runs under /usr/bin/time, so
# that a pipeline's CPU time counts whole.
export encode="-c:v libx264 -crf 18 -preset veryfast"
export input out tool passthrough TONEWRIGHT_FILE_RUN
# shellcheck disable=SC2086  # $encode and the tool's command are words on purpose
{
  run_reencode() { ffmpeg -v error -nostdin -y -i "$input" $encode -c:a copy "$out"; }
  run_normalize() { ffmpeg -v error -nostdin -y -i "$input" -vf normalize $encode -c:a copy "$out"; }
  run_pipeline() {
    set -o pipefail
    ffmpeg -v error -nostdin -i "$input" -f yuv4mpegpipe -pix_fmt yuv420p - | "$tool" --quiet |
      ffmpeg -v error -nostdin -y -i - -i "$input" -map 0:v -map 1:a? $encode -c:a copy "$out"
  }
  run_library() { "$passthrough" --video-option preset=veryfast "$input" "$out" 2>/dev/null; }
  run_tool() { $TONEWRIGHT_FILE_RUN "$input" "$out"; }
}
export -f run_reencode run_normalize run_pipeline run_library run_tool

# measure NAME: "wall_s cpu_s" of one run of run_NAME, or "failed".
measure() {
  local start end
  sync
  start=$EPOCHREALTIME
  if ! /usr/bin/time -o "$work/stats" -f '%U %S' bash -c "run_$1" >/dev/null 2>"$work/errors"
  then
    echo failed
    return
  fi
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" -v cpu="$(cat "$work/stats")" \
    'BEGIN { split(cpu, c, " "); printf "%.3f %.3f\n", b - a, c[1] + c[2] }'
}

rows=(tool library reencode pipeline normalize)
declare -A label=(
  [tool]="tonewright in.mp4 out.mp4"
  [library]="media library alone: decode, copy, encode (media_passthrough)"
  [reencode]="ffmpeg -c:v libx264 -crf 18 -preset veryfast -c:a copy"
  [pipeline]="ffmpeg \| tonewright \| ffmpeg (README)"
  [normalize]="ffmpeg -vf normalize"
)
declare -A best
available() {
  case $1 in
    tool) [[ -x $tool ]] && "$tool" --help 2>/dev/null | grep -q -- --video-codec ;;
    library) [[ -x $passthrough ]] ;;
    pipeline) [[ -x $tool ]] ;;
    *) true ;;
  esac
}
for ((r = 0; r < runs; r++)); do
  for row in "${rows[@]}"; do
    available "$row" || continue
    line=$(measure "$row")
    [[ $line == failed ]] && { best[$row]=failed; continue; }
    if [[ -z ${best[$row]:-} ]] || awk -v a="${line%% *}" -v b="${best[$row]%% *}" \
        'BEGIN { exit !(a < b) }'; then
      best[$row]=$line
    fi
  done
done

echo "clip: $input (1920x1080 H.264 + AAC, $frames frames); fastest of $runs runs; $(nproc) cores"
echo
echo "| command | s | ms/frame | CPU s | time vs re-encode | CPU vs re-encode |"
echo "|---|---|---|---|---|---|"
reference=${best[reencode]%% *}
reference_cpu=${best[reencode]##* }
for row in "${rows[@]}"; do
  line=${best[$row]:-}
  if [[ -z $line ]]; then
    echo "| ${label[$row]} | n/a | | | | |"
  elif [[ $line == failed ]]; then
    echo "| ${label[$row]} | failed | | | | |"
  else
    awk -v name="${label[$row]}" -v wall="${line%% *}" -v cpu="${line##* }" -v ref="$reference" \
      -v ref_cpu="$reference_cpu" -v n="$frames" \
      'BEGIN { printf "| %s | %.2f | %.1f | %.2f | %.3fx | %.3fx |\n",
               name, wall, 1000 * wall / n, cpu, wall / ref, cpu / ref_cpu }'
  fi
done
