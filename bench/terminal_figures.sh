#!/usr/bin/env bash
# The figures of both programs that only show from outside: time from start to the first screen, steps
# per second of a run at speeds 100, 50 and 1, bytes per second sent to the terminal, and peak memory.
# Each program runs in a tmux server of its own at 80x25, as a person would run it.
#
#   bench/terminal_figures.sh            (after make; BUILD=dir picks another build tree, RUN_SECONDS=n
#                                         the length of each run)
#
# Steps are counted through the printer channel: the list below toggles output A0.0 once per pass of four
# steps with the printer echo on, so every pass sends one byte, and bytes times four is steps.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(cd "${BUILD:-build}" && pwd)
OMRIX=$BUILD/omrix
GLUMBERT=$BUILD/glumbert
RUN_SECONDS=${RUN_SECONDS:-5}
work=$(mktemp -d)
socket=figures-$$
trap 'kill_servers; rm -rf "$work"' EXIT

. bench/tmux.sh
start() {  # start COMMAND: a fresh tmux server running COMMAND in $work
  t kill-server 2>/dev/null || true
  # A server of its own each time: one that is still going away would take the new session down with it.
  socket=figures-$$-$(date +%s%N)
  t -f /dev/null new-session -d -s s -x 80 -y 25 \
    "cd '$work' && exec env LANG=C.UTF-8 TERM=screen OMRIX_PRN='$work/prn' $1"
  t set -g status off
}
pid_of() { pgrep -x "$1" -P "$(t display -p -t s '#{pane_pid}')" || t display -p -t s '#{pane_pid}'; }
peak_kib() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Time from start to the first screen: the command records its start, the first screen is polled for.
first_screen_ms() {  # first_screen_ms PROGRAM TEXT
  for _ in 1 2 3 4 5 6 7; do
    start "sh -c 'date +%s%N > started; exec $1'"
    wait_for "$2"
    local shown
    shown=$(date +%s%N)
    echo $(( (shown - $(cat "$work/started")) / 1000 ))
  done | median
}

echo "omrix: start to menu: $(first_screen_ms "$OMRIX" "3=Exit") us (median of 7)"
echo "glumbert: start to first screen: $(first_screen_ms "$GLUMBERT" "Delay") us (median of 7)"

# A run at a given speed: steps per second from the printer bytes, terminal bytes per second from the
# pane's output stream.
printf 'ONM127.0\r\n=M127.0\r\nUNA0.0\r\n=A0.0\r\nBE\r\n' > "$work/toggle.awl"
start "$OMRIX"
simulate toggle.awl
pid=$(pid_of omrix)
run_at() {  # run_at SPEED: the panel is at SPEED already
  : > "$work/prn"
  t pipe-pane -t s -o "cat > '$work/tty.$1'"
  local before_cpu
  before_cpu=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  t send-keys -t s S
  sleep "$RUN_SECONDS"
  t send-keys -t s S
  t pipe-pane -t s
  local after_cpu bytes tty_bytes
  after_cpu=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 0.2
  bytes=$(stat -c %s "$work/prn")
  tty_bytes=$(stat -c %s "$work/tty.$1")
  local target=$(( 1000000 / ((101 - $1) * 100) ))
  echo "omrix: speed $1: $(( bytes * 4 / RUN_SECONDS )) steps/s (pause alone allows $target)," \
       "$(( tty_bytes / RUN_SECONDS )) terminal bytes/s, CPU $(( (after_cpu - before_cpu) * 100 / (RUN_SECONDS * $(getconf CLK_TCK)) ))%"
}
run_at 100
for _ in $(seq 50); do t send-keys -t s D; done
wait_for " 50"
run_at 50
for _ in $(seq 49); do t send-keys -t s D; done
sleep 0.5
run_at 1
echo "omrix: peak memory: $(peak_kib "$pid") KiB"

start "$GLUMBERT"
wait_for "Delay"
t send-keys -t s 0 Enter
sleep 1
gpid=$(pid_of glumbert)
t pipe-pane -t s -o "cat > '$work/tty.game'"
sleep "$RUN_SECONDS"
t pipe-pane -t s
echo "glumbert: delay 0: $(( $(stat -c %s "$work/tty.game") / RUN_SECONDS )) terminal bytes/s"
echo "glumbert: peak memory: $(peak_kib "$gpid") KiB"
