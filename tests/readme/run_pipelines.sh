#!/usr/bin/env bash
# The README's shell examples that run tonewright, run as printed, each in a
# folder of its own, on a small clip made here with ffmpeg: 2 s at 25 fps,
# limited range, with a soundtrack. Each must succeed and give every frame,
# at the input's rate, in a format players take; and a stage that fails must
# fail the pipeline. A 10-bit copy of the clip (in10.mp4) serves the deep
# example, which must stay 10-bit. Skipped (exit 77) where ffmpeg is not
# installed, or has no libx264, libx265 or AAC encoder (the clips' and the
# examples' codecs).
#
# run_pipelines.sh README.md TOOL_FOLDER
set -euo pipefail
readme=$1
export PATH="$(cd "$2" && pwd):$PATH"
if ! command -v ffmpeg >/dev/null || ! command -v ffprobe >/dev/null; then
  echo "ffmpeg is not installed; the README's pipelines are not run"
  exit 77
fi
encoders=$(ffmpeg -hide_banner -encoders 2>/dev/null || true)
for encoder in libx264 libx265 aac; do
  if ! grep -q "^ [A-Z.]\{6\} $encoder " <<<"$encoders"; then
    echo "ffmpeg has no $encoder encoder; the README's pipelines are not run"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=50
ffmpeg -v error -f lavfi -i "testsrc=size=160x120:rate=25:duration=2" \
  -f lavfi -i "sine=frequency=440:duration=2" -pix_fmt yuv420p -color_range tv \
  -colorspace bt709 -color_primaries bt709 -color_trc bt709 -c:v libx264 -c:a aac -shortest \
  "$work/in.mp4"
ffmpeg -v error -i "$work/in.mp4" -f yuv4mpegpipe -pix_fmt yuv420p "$work/in.y4m"
ffmpeg -v error -i "$work/in.mp4" -pix_fmt yuv420p10le -c:v libx264 -c:a copy "$work/in10.mp4"
inputs=("$work/in.mp4" "$work/in10.mp4" "$work/in.y4m")

# Every ```sh block that runs tonewright (not one that only names it in a
# comment), one file each.
awk -v out="$work/example" '
  /^```sh$/ { inside = 1; text = ""; code = ""; next }
  /^```$/ && inside {
    inside = 0
    if (code ~ /tonewright/) { n++; printf "%s", text > (out "-" n ".sh"); close(out "-" n ".sh") }
    next
  }
  inside { text = text $0 "\n"; line = $0; sub(/#.*/, "", line); code = code line "\n" }
' "$readme"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

probe() {  # probe FILE ENTRY: one value of the first video stream
  ffprobe -v error -select_streams v:0 -count_frames -show_entries "stream=$2" -of csv=p=0 "$1"
}

# Runs example file $1 in folder $2 (a fresh one holding the inputs when not
# given); prints the folder. The exit status is the example's.
run_example() {
  local folder=${2:-}
  if [ -z "$folder" ]; then
    folder=$(mktemp -d "$work/run.XXXX")
    ln -s "${inputs[@]}" "$folder/"
  fi
  echo "$folder"
  (cd "$folder" && bash "$1" >stdout.txt 2>stderr.txt)
}

check_video() {  # check_video FILE: every frame, the input's rate and length, 4:2:0
  local file=$1 name format=yuv420p
  name=$(basename "$file")
  [[ $name == *10.* ]] && format=yuv420p10le
  [ "$(probe "$file" nb_read_frames)" = "$frames" ] || fail "$name has $(probe "$file" nb_read_frames) frames, not $frames"
  [ "$(probe "$file" r_frame_rate)" = "25/1" ] || fail "$name runs at $(probe "$file" r_frame_rate), not 25/1"
  [ "$(probe "$file" pix_fmt)" = "$format" ] || fail "$name is $(probe "$file" pix_fmt), not $format"
  local duration
  duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$file")
  awk -v d="$duration" 'BEGIN { exit !(d > 1.95 && d < 2.05) }' || fail "$name lasts $duration s, not 2"
}

# One after another in one folder, as a reader trying them would: no example
# may trip over a file an earlier one wrote.
examples=("$work"/example-*.sh)
[ "${#examples[@]}" -ge 4 ] || fail "only ${#examples[@]} examples found in $readme"
reader=$(mktemp -d "$work/reader.XXXX")
ln -s "${inputs[@]}" "$reader/"
for example in "${examples[@]}"; do
  echo "== $(head -c 300 "$example")"
  before=$(ls "$reader")
  if ! folder=$(run_example "$example" "$reader"); then
    fail "$(basename "$example") exited non-zero: $(cat "${folder:-$work}/stderr.txt" 2>/dev/null | tail -3)"
    continue
  fi
  made=0
  for video in "$folder"/*.mp4 "$folder"/*.mkv "$folder"/out*.y4m; do
    [ -e "$video" ] && [ ! -L "$video" ] || continue
    grep -qx "$(basename "$video")" <<<"$before" && continue  # an earlier example's
    made=1
    check_video "$video"
    case $video in
      *audio*) [ -n "$(ffprobe -v error -select_streams a -show_entries stream=codec_type -of csv=p=0 "$video")" ] ||
          fail "$(basename "$video") has no soundtrack" ;;
    esac
  done
  [ "$made" = 1 ] || fail "$(basename "$example") made no video"
  if grep -q yuv4mpegpipe "$example" &&
    ! grep -q "limited-range input (XCOLORRANGE=LIMITED): taking --min 16 and --max 235" "$folder/stderr.txt"; then
    fail "$(basename "$example") did not say it took 16-235 for the limited-range clip"
  fi
  # A video file the tool reads itself tells the same from its stream's tag.
  if grep -q 'tonewright .*in\.mp4' "$example" && ! grep -q -e '--format bgra' -e '--min' "$example" &&
    ! grep -q "limited-range input (color_range=tv): taking --min 16 and --max 235" "$folder/stderr.txt"; then
    fail "$(basename "$example") did not say it took 16-235 for the limited-range clip"
  fi
  if [ -e "$folder/report.csv" ]; then
    [ "$(wc -l <"$folder/report.csv")" = $((frames + 1)) ] || fail "report.csv has not a line per frame"
  fi
done

# A stage that fails fails the pipeline: the raw example with a size that
# does not fit the stream, and with a missing input. Without pipefail the
# same pipeline would end with ffmpeg's 0.
raw=$(grep -l -- '--format bgra' "${examples[@]}" | head -1)
sed 's/--size "\$size"/--size 161x120/' "$raw" >"$work/wrong-size.sh"
if cmp -s "$raw" "$work/wrong-size.sh"; then
  fail "the raw example does not read its size into \$size"
elif folder=$(run_example "$work/wrong-size.sh"); then
  fail "a wrong --size did not fail the pipeline"
elif ! grep -q '^tonewright: standard input: the stream ends inside frame' "$folder/stderr.txt"; then
  fail "a wrong --size failed without tonewright's line: $(tail -1 "$folder/stderr.txt")"
fi
grep -v 'set -o pipefail' "$work/wrong-size.sh" >"$work/no-pipefail.sh"
folder=$(run_example "$work/no-pipefail.sh") || fail "without pipefail the pipeline did not end with ffmpeg's 0"
sed 's/in\.mp4/missing.mp4/g' "$raw" >"$work/missing-input.sh"
if run_example "$work/missing-input.sh" >/dev/null; then fail "a missing input did not fail the pipeline"; fi

# Run again over its own output, a pipeline stops at ffmpeg's refusal to
# replace the file, and fails; with -y before the output name it replaces it.
first=$(grep -l 'ffmpeg -i - ' "${examples[@]}" | head -1)
if run_example "$first" "$reader" >/dev/null; then
  fail "$(basename "$first") run again over its output did not fail"
elif ! grep -q "already exists" "$reader/stderr.txt"; then
  fail "$(basename "$first") run again failed otherwise: $(tail -1 "$reader/stderr.txt")"
fi
sed 's/ out\.mp4$/ -y out.mp4/' "$first" >"$work/replace.sh"
cmp -s "$first" "$work/replace.sh" && fail "$(basename "$first") does not end in out.mp4"
run_example "$work/replace.sh" "$reader" >/dev/null || fail "with -y the example did not replace out.mp4"

echo "README pipelines: ${#examples[@]} examples, 3 failing stages and a second run checked, $failures problems"
[ "$failures" = 0 ]
