# Shared by the measuring scripts: drive a program in a tmux server of its own, as a person would.
# Expects $socket to name the server and $work to be the script's temporary directory; the session is "s".
#
# Every server of the script has its socket below $work, wherever and in whichever subshell it was
# started, so that kill_servers, run on the way out, ends them all and no socket stays behind.
export TMUX_TMPDIR=$work/tmux
mkdir -p "$TMUX_TMPDIR"
kill_servers() {
  local server
  for server in "$TMUX_TMPDIR"/tmux-*/*; do
    # A server ended already leaves its socket, and then there is nobody to tell.
    if [ -S "$server" ]; then tmux -S "$server" kill-server 2>/dev/null || true; fi
  done
}

t() { tmux -L "$socket" "$@"; }
screen() { t capture-pane -p -t s 2>/dev/null || true; }

# wait_for TEXT: polls the screen until TEXT shows; gives up after 10 s.
wait_for() {
  local end=$(($(date +%s%N) / 1000000 + 10000))
  until screen | grep -qF -- "$1"; do
    if [ $(($(date +%s%N) / 1000000)) -ge "$end" ]; then
      echo "timed out waiting for: $1" >&2
      screen >&2
      exit 1
    fi
    sleep 0.002
  done
}

# simulate FILE: from omrix's main menu, loads FILE and starts the simulation.
simulate() {
  wait_for "3=Exit"
  t send-keys -t s 2 Enter
  wait_for "Filename"
  t send-keys -t s -l "$1"
  t send-keys -t s Enter
  wait_for "processed"
  t send-keys -t s Enter
  wait_for "Q=Quit"
}
