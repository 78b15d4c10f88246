# Sourced by the figure scripts: the best wall-clock time of a command over several runs, since other work
# on the machine only ever adds time.
#
# best COMMAND...: the shortest time of RUNS runs, in seconds; the last run's standard output is left in
# $work/out, and a run that fails shows its output and ends the script.
best() {
  local fastest=
  for _ in $(seq 1 "$RUNS"); do
    local start end
    start=$(date +%s%N)
    "$@" > "$work/out" || { cat "$work/out"; exit 1; }
    end=$(date +%s%N)
    local took=$(( end - start ))
    if [ -z "$fastest" ] || [ "$took" -lt "$fastest" ]; then fastest=$took; fi
  done
  awk -v ns="$fastest" 'BEGIN { printf "%.4f", ns / 1e9 }'
}

# quiet COMMAND...: the command with its standard error dropped (the summary of --coverage), for best.
quiet() { "$@" 2>/dev/null; }

# times A B: A over B, to two places ("1.18").
times() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
