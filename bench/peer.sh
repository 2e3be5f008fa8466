#!/usr/bin/env bash
# The peer benchmark: our LV2 plug-in against the Bass Enhancer LV2 plug-in of Debian's calf-plugins
# (the nearest open peer), the same 60 s stereo 48 kHz file through both, in the same host, the runs
# alternating; prints the CPU-time ratio ours / peer. Ours runs with Bottom 0.7 and Warm 0.4, both
# switches on; the peer with its defaults.
#   1. jalv on a JACK server with the dummy driver, freewheeling, fed and recorded by our player and
#      recorder clients, which read and write the files: the CPU time of the host process, and of the
#      host together with the file reading and writing.
#   2. The framework's LV2 hosting in a small program of ours: both plug-ins in one process with no
#      JACK graph around them, so that nearly all that is measured is the plug-ins' own work.
#   bench/peer.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 5)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
rounds=${2:-5}
our_uri=https://velor-audio.com/plugins/tarnovell
peer_uri=http://calf.sourceforge.net/plugins/BassEnhancer
peer_bundle=/usr/lib/lv2/calf.lv2

./scripts/setup.sh bench
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNOVELL_TESTS=ON >/dev/null
cmake --build "$build_dir" --target Tarnovell_LV2 tarnovell-render jack_file_through write_lv2_state \
  tarnovell-peer-benchmark

build_dir=$(cd "$build_dir" && pwd)
renderer="$build_dir/tools/render/tarnovell-render"
through="$build_dir/tests/lv2/jack_file_through"
peer_tool="$build_dir/bench/peer/tarnovell-peer-benchmark"
our_path="$build_dir/Tarnovell_artefacts/Release/LV2"

work=$(mktemp -d)
jackd_pid=""
cleanup() {
  if [ -n "$jackd_pid" ]; then
    kill "$jackd_pid" 2>/dev/null || true
    wait "$jackd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

# The file: the demo clip, repeated to 60 s.
"$renderer" --demo-dir . >/dev/null
"$peer_tool" loop demo-dry.wav 60 clip.wav
"$renderer" --bottom 0.7 --warm 0.4 --warm-switch on --save-state settings.state
"$build_dir/tests/lv2/write_lv2_state" settings.state "$our_uri" state
"$renderer" --precision single --block 512 --state settings.state clip.wav expected.wav >/dev/null

# Each host sees only the bundle it loads.
mkdir peer-path
ln -s "$peer_bundle" peer-path/

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "1. jalv on a freewheeling dummy JACK server, 60 s through each plug-in, $rounds rounds"
export JACK_DEFAULT_SERVER="tarnovell-peer-$$" JACK_NO_START_SERVER=1
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >jackd.log 2>&1 &
jackd_pid=$!
jack_wait -w -t 20 >/dev/null 2>&1

# Runs one plug-in in jalv; appends "host_cpu file_io_cpu" (seconds) to NAME.times.
run_jalv() {
  local name=$1 path=$2 uri=$3
  shift 3
  rm -f commands
  mkfifo commands
  /usr/bin/time -f '%U %S' -o host.time env LV2_PATH="$path" jalv -x -n "peer-$name" "$@" <commands >jalv.log 2>&1 &
  local host_pid=$!
  exec 3>commands
  /usr/bin/time -f '%U %S' -o io.time "$through" clip.wav 60 played.wav "$name.wav" "peer-$name" "${ports[@]}"
  exec 3>&-
  wait "$host_pid"
  awk '{ host = $1 + $2 } END { getline line < "io.time"; split (line, io, " "); print host, io[1] + io[2] }' host.time \
    >>"$name.times"
}

for round in $(seq "$rounds"); do
  ports=()
  run_jalv ours "$our_path" "$our_uri" -l state "$our_uri"
  ports=(in_l in_r out_l out_r)
  run_jalv peer "$work/peer-path" "$peer_uri" "$peer_uri"
  echo "  round $round: ours $(tail -n 1 ours.times), peer $(tail -n 1 peer.times)  (host, file I/O)"
done

cmp -s ours.wav expected.wav && echo "  our output through jalv equals the renderer's" \
  || echo "  WARNING: our output through jalv differs from the renderer's"

ours_host=$(awk '{ print $1 }' ours.times | median)
peer_host=$(awk '{ print $1 }' peer.times | median)
ours_all=$(awk '{ print $1 + $2 }' ours.times | median)
peer_all=$(awk '{ print $1 + $2 }' peer.times | median)
echo "  median CPU time of the host process: ours $ours_host s, peer $peer_host s"
echo "  ratio ours/peer, host process:                 $(ratio "$ours_host" "$peer_host")"
echo "  ratio ours/peer, host and file reading/writing: $(ratio "$ours_all" "$peer_all")"

kill "$jackd_pid"
wait "$jackd_pid" 2>/dev/null || true
jackd_pid=""

echo
echo "2. the framework's LV2 hosting in one process"
mkdir both-path
ln -s "$our_path/Tarnovell.lv2" both-path/
# A home of its own: the framework also searches ~/.lv2, where an installed copy could be found first.
mkdir home
HOME="$work/home" LV2_PATH="$work/both-path" "$peer_tool" run clip.wav "$our_uri" "$peer_uri" "$rounds" hosted.wav
cmp -s hosted.wav expected.wav && echo "  our output in the framework's host equals the renderer's" \
  || echo "  WARNING: our output in the framework's host differs from the renderer's"
