#!/usr/bin/env bash
# A long run of omrix under AddressSanitizer and UndefinedBehaviorSanitizer: a list with timers, counters,
# brackets and the system markers runs at speed 100 for MINUTES minutes (10 unless set) in tmux. It fails
# on any sanitizer report, when the program dies or stops answering, and when its resident memory grows
# by more than 1 MiB after the first minute.
#
#   make soak              (or MINUTES=1 bench/soak.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
MINUTES=${MINUTES:-10}
ASAN_BUILD=${ASAN_BUILD:-build-asan}
test -f "$ASAN_BUILD/CMakeCache.txt" ||
  cmake -S . -B "$ASAN_BUILD" -DOMRIX_SANITIZE=ON -DOMRIX_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$ASAN_BUILD" -j "$(nproc)" --target omrix >/dev/null 2>&1 || { echo "soak: the build failed" >&2; exit 1; }
OMRIX=$PWD/$ASAN_BUILD/omrix

work=$(mktemp -d)
socket=soak-$$
trap 'kill_servers; rm -rf "$work"' EXIT
. bench/tmux.sh
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }

# The second marker drives a timer and a counter, the random and pass markers count, two brackets are
# joined by or, and the printer echo is switched on and off by the list itself.
printf '%s\r\n' UM127.6 =A0.0 LKT10.0 UA0.0 SET1 UT1 =A0.1 LKZ50 UNT1 SZ1 UM127.5 ZVZ2 UM127.7 ZRZ3 \
  'U(' UE0.0 OM127.5 ')' 'O(' UNM127.6 ')' =A0.2 UA0.2 =M127.0 BE > "$work/soak.awl"

t -f /dev/null new-session -d -s s -x 80 -y 25 \
  "cd '$work' && exec env LANG=C.UTF-8 TERM=screen OMRIX_PRN='$work/prn' \
   ASAN_OPTIONS=log_path='$work/asan':detect_leaks=1 UBSAN_OPTIONS=log_path='$work/ubsan':print_stacktrace=1 \
   sh -c \"'$OMRIX'; echo \\\$? > '$work/status'; sleep 60\""
simulate soak.awl
pid=$(pgrep -x omrix -P "$(t display -p -t s '#{pane_pid}')")
t send-keys -t s S
sleep 60
first=$(rss_kib "$pid")
echo "soak: after 1 minute: $first KiB resident"
for minute in $(seq 2 "$MINUTES"); do
  sleep 60
  kill -0 "$pid" 2>/dev/null || { echo "soak: omrix died in minute $minute" >&2; screen >&2; exit 1; }
  echo "soak: after $minute minutes: $(rss_kib "$pid") KiB resident"
done
last=$(rss_kib "$pid")
t send-keys -t s S
sleep 0.5
t send-keys -t s Q
wait_for "Simulation terminated..."
t send-keys -t s Enter
wait_for "3=Exit"
t send-keys -t s 3 Enter
for _ in $(seq 250); do [ -s "$work/status" ] && break; sleep 0.02; done
status=$(cat "$work/status" 2>/dev/null || echo none)
if ls "$work"/asan* "$work"/ubsan* >/dev/null 2>&1; then
  echo "soak: sanitizer reports:" >&2
  cat "$work"/asan* "$work"/ubsan* >&2
  exit 1
fi
[ "$status" = 0 ] || { echo "soak: exit status $status" >&2; exit 1; }
growth=$((last - first))
echo "soak: $MINUTES minutes at speed 100, $(stat -c %s "$work/prn") printer bytes, memory growth ${growth} KiB"
[ "$growth" -le 1024 ] || { echo "soak: memory grew by $growth KiB" >&2; exit 1; }
echo "soak: passed"
