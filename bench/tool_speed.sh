#!/usr/bin/env bash
# The speed of tonewright itself, run by hand (never by ctest): the tool over
# 1920x1080 and 3840x2160 streams, YUV4MPEG2 and raw BGRA, from a file to a
# named file, from a file to a pipe, and from a pipe to a pipe (with and
# without --order), each against `cat` of the same stream in the same place of
# the same kind of pipeline. Prints a Markdown table of the fastest of RUNS
# runs per frame (cat and the tool run in turn, so that both meet the same
# load), the filter's own request time from levelwise_bench, and the tool's
# page faults per frame over the second half of the stream, once start-up is
# over; then standard output against a named OUTPUT for the same place.
#
#   bench/tool_speed.sh                 # build/ of this checkout
#   TONEWRIGHT=/path/tonewright PLUGIN=/path/libLevelwise.so RUNS=7 bench/tool_speed.sh
#
# Streams are generated once under WORK (default $TMPDIR/tonewright-speed),
# about STREAM_MB (default 600) MiB each, and kept for the next run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tool="${TONEWRIGHT:-$here/build/tools/tonewright/tonewright}"
plugin="${PLUGIN:-$here/build/src/plugin/libLevelwise.so}"
bench="${LEVELWISE_BENCH:-$here/build/bench/levelwise_bench}"
runs="${RUNS:-5}"
work="${WORK:-${TMPDIR:-/tmp}/tonewright-speed}"
stream_mb="${STREAM_MB:-600}"
export LC_ALL=C

for needed in "$tool" "$plugin" /usr/bin/time; do
  [[ -e "$needed" ]] || { echo "tool_speed.sh: $needed is missing (build first)" >&2; exit 1; }
done
mkdir -p "$work"
out="$work/out.bin"
trap 'rm -f "$out"' EXIT

# One frame of noise in the levels 16 to 143, so that every frame takes the
# filter's mapped path, as the request benchmark's frames do.
noise() { head -c "$1" /dev/urandom | tr '\000-\377' '\020-\217\020-\217'; }

# make_stream FILE y4m|bgra W H FRAMES: four distinct frames, repeated.
make_stream() {
  local file=$1 format=$2 width=$3 height=$4 frames=$5 bytes n
  [[ -s "$file" ]] && return
  if [[ $format == y4m ]]; then
    bytes=$((width * height + 2 * ((width + 1) / 2) * ((height + 1) / 2)))
  else
    bytes=$((width * height * 4))
  fi
  for n in 0 1 2 3; do noise "$bytes" >"$work/frame$n"; done
  {
    [[ $format == y4m ]] && echo "YUV4MPEG2 W$width H$height F25:1 Ip A1:1 C420jpeg"
    for ((n = 0; n < frames; n++)); do
      [[ $format == y4m ]] && echo FRAME
      cat "$work/frame$((n % 4))"
    done
  } >"$file.part"
  mv "$file.part" "$file"
  rm -f "$work"/frame?
}

# The first COUNT frames of a stream, for the start-up share of page faults.
head_of() {
  local file=$1 format=$2 width=$3 height=$4 count=$5 header=0 record
  if [[ $format == y4m ]]; then
    header=$(($(head -n 1 "$file" | wc -c)))
    record=$((6 + width * height + 2 * ((width + 1) / 2) * ((height + 1) / 2)))
  else
    record=$((width * height * 4))
  fi
  head -c $((header + count * record)) "$file" >"$work/head.bin"
}

# measure SHAPE PROGRAM ARGS...: runs the program where SHAPE puts it and
# prints "elapsed_s user_s system_s minor_faults": the whole pipeline's time,
# and the program's own CPU time and page faults from /usr/bin/time.
#   alone      standard output to /dev/null (the program names its output)
#   to-file    standard output to a file
#   file-pipe  standard output into a pipe to cat
#   pipe-pipe  standard input from cat of $input, standard output to cat
measure() {
  local shape=$1 stats="$work/stats" start end
  shift
  local timed=(/usr/bin/time -o "$stats" -f '%U %S %R' "$@")
  start=$EPOCHREALTIME
  case $shape in
    alone) "${timed[@]}" >/dev/null ;;
    to-file) "${timed[@]}" >"$out" ;;
    file-pipe) "${timed[@]}" | cat >/dev/null ;;
    pipe-pipe) cat "$input" | "${timed[@]}" | cat >/dev/null ;;
  esac
  end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(cat "$stats")"
}

# faster LINE LINE: the one of two measurements that took less time.
faster() {
  if [[ -z $2 ]] || awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN { exit !(a < b) }'; then
    echo "$1"
  else
    echo "$2"
  fi
}

# startup SHAPE PROGRAM ARGS...: the most page faults of three runs over the
# first half of the stream: how many buffers start-up takes varies a little
# with timing, and what it can take is not to be counted as steady state.
startup() {
  local most="" line
  for r in 1 2 3; do
    line=$(measure "$@")
    if [[ -z $most ]] || ((${line##* } > ${most##* })); then most=$line; fi
  done
  echo "$most"
}

# race SHAPE ARGS... -- SHAPE ARGS...: cat's and the tool's fastest of $runs
# runs each, taken in turn so that both meet the same load on a shared
# machine; sets cat_line and tool_line.
race() {
  local first=() second=()
  while [[ $1 != -- ]]; do first+=("$1"); shift; done
  shift
  second=("$@")
  cat_line=""
  tool_line=""
  # What earlier runs left for the system to write to disk is written first,
  # so that it slows neither side.
  sync
  for ((r = 0; r < runs; r++)); do
    cat_line=$(faster "$(measure "${first[@]}")" "$cat_line")
    tool_line=$(faster "$(measure "${second[@]}")" "$tool_line")
  done
}

# The filter's own request time per frame, from the request benchmark.
declare -A request_ms
if [[ -x "$bench" ]]; then
  while read -r format size ms; do
    request_ms["$format $size"]=$ms
  done < <("$bench" --benchmark_filter=request --benchmark_repetitions="$runs" \
             --benchmark_report_aggregates_only=true 2>/dev/null |
           awk -F'|' '/^\| (YV12|RGB32) \| [0-9]+x[0-9]+ \| [0-9.]+ \|/ && !seen[$2 $3]++ {
                        gsub(/ /, ""); print $2, $3, $4 }')
fi

echo "tonewright: $tool"
echo "fastest of $runs runs, cat and the tool in turn; ms per frame; page faults per frame"
echo "over the second half of the stream"
echo
echo "| format | size | path | frames | cat ms | tool ms | tool CPU ms | request ms | limit ms | met | faults/frame |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
declare -A seconds
for format in y4m bgra; do
  for size in 1920x1080 3840x2160; do
    width=${size%x*}
    height=${size#*x}
    if [[ $format == y4m ]]; then
      frame_bytes=$((width * height * 3 / 2))
      host=YV12
      args=(-q --plugin "$plugin")
    else
      frame_bytes=$((width * height * 4))
      host=RGB32
      args=(-q --plugin "$plugin" --format bgra --size "$size")
    fi
    frames=$((stream_mb * 1048576 / frame_bytes))
    input="$work/$format-$size.$format"
    make_stream "$input" "$format" "$width" "$height" "$frames"
    # Start-up (the window of source frames and the frames the writer holds
    # filling the host's pool) is over by half the stream: faults per frame
    # are counted over its second half.
    half=$((frames / 2))
    head_of "$input" "$format" "$width" "$height" "$half"
    whole=$input
    request=${request_ms["$host $size"]:-}
    for path in named pipe pipes pipes-order; do
      # The tool, cat in its place, and the tool over the first half of the
      # stream for the faults of starting up.
      case $path in
        named)
          label="file → named file"
          race to-file cat "$whole" -- alone "$tool" "${args[@]}" "$whole" "$out"
          start_line=$(startup alone "$tool" "${args[@]}" "$work/head.bin" "$out")
          ;;
        pipe)
          label="file → pipe"
          race file-pipe cat "$whole" -- file-pipe "$tool" "${args[@]}" "$whole"
          start_line=$(startup file-pipe "$tool" "${args[@]}" "$work/head.bin")
          ;;
        pipes | pipes-order)
          order=()
          start_order=()
          label="pipe → pipe"
          if [[ $path == pipes-order ]]; then
            order=(--order "0-$((frames - 1))")
            start_order=(--order "0-$((half - 1))")
            label="pipe → pipe, --order"
          fi
          race pipe-pipe cat -- pipe-pipe "$tool" "${args[@]}" "${order[@]}"
          input="$work/head.bin"
          start_line=$(startup pipe-pipe "$tool" "${args[@]}" "${start_order[@]}")
          input=$whole
          ;;
      esac
      read -r cat_s _ _ _ <<<"$cat_line"
      read -r tool_s tool_user tool_sys tool_faults <<<"$tool_line"
      read -r _ _ _ start_faults <<<"$start_line"
      awk -v format="$format" -v size="$size" -v path="$label" -v frames="$frames" \
          -v cat_s="$cat_s" -v tool_s="$tool_s" -v user="$tool_user" -v sys="$tool_sys" \
          -v request="$request" -v faults="$tool_faults" -v start="$start_faults" \
          -v half="$half" 'BEGIN {
        cat_ms = cat_s * 1000 / frames; tool_ms = tool_s * 1000 / frames
        limit = request == "" ? "-" : sprintf("%.2f", request + 1.5 * cat_ms)
        met = request == "" ? "-" : (tool_ms <= request + 1.5 * cat_ms ? "yes" : "no")
        per = (faults - start) / (frames - half); if (per < 0.05) per = 0
        printf "| %s | %s | %s | %d | %.2f | %.2f | %.2f | %s | %s | %s | %.1f |\n",
          format, size, path, frames, cat_ms, tool_ms, (user + sys) * 1000 / frames,
          request == "" ? "-" : request, limit, met, per }'
    done
    # Standard output against a named OUTPUT, to the same place, in turn.
    null="" stdnull="" named="" stdfile=""
    sync
    for ((r = 0; r < runs; r++)); do
      null=$(faster "$(measure alone "$tool" "${args[@]}" "$whole" /dev/null)" "$null")
      stdnull=$(faster "$(measure alone "$tool" "${args[@]}" "$whole")" "$stdnull")
      named=$(faster "$(measure alone "$tool" "${args[@]}" "$whole" "$out")" "$named")
      stdfile=$(faster "$(measure to-file "$tool" "${args[@]}" "$whole")" "$stdfile")
    done
    seconds[$format${size}null]=${null%% *}
    seconds[$format${size}stdnull]=${stdnull%% *}
    seconds[$format${size}named]=${named%% *}
    seconds[$format${size}stdfile]=${stdfile%% *}
  done
done
echo
echo "Standard output against a named OUTPUT, same input and place (goal: within 1.10):"
echo
echo "| format | size | OUTPUT /dev/null s | > /dev/null s | ratio | OUTPUT file s | > file s | ratio |"
echo "|---|---|---|---|---|---|---|---|"
for format in y4m bgra; do
  for size in 1920x1080 3840x2160; do
    awk -v name="| $format | $size" -v nn="${seconds[$format${size}null]}" \
        -v sn="${seconds[$format${size}stdnull]}" -v nf="${seconds[$format${size}named]}" \
        -v sf="${seconds[$format${size}stdfile]}" \
        'BEGIN { printf "%s | %.3f | %.3f | %.2f | %.3f | %.3f | %.2f |\n", name, nn, sn, sn / nn, nf, sf, sf / nf }'
  done
done
