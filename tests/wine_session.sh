#!/usr/bin/env bash
# Runs one test that uses Wine so that nothing it starts outlives it:
#   wine_session.sh SECONDS DIR COMMAND [ARGS...]
# DIR is the test's own, made afresh: every Wine prefix the test makes lies in it, so that
# nothing of an earlier run is seen and tests running side by side never share a Wine session.
# The command gets a virtual display of its own (tests side by side never share a pointer or a
# focus) and SECONDS to finish; then it is ended and the test fails, saying so.
# At the end, every Wine process of a prefix in DIR is ended: the prefixes' servers with their
# clients, then any process left in a session of its own, found by its prefix (a background
# process whose server ended before it would hold the test's output open). The prefixes of a
# test that passed are removed; a failed test's are kept to look into.
set -uo pipefail
seconds=$1
dir=$(realpath -m "$2")
shift 2
server=/usr/lib/wine/wineserver
[ -x "$server" ] || server=$(command -v wineserver || echo wineserver)

rm -rf "$dir"
mkdir -p "$dir"
xvfb_pid=

prefixes() { find "$dir" -maxdepth 4 -name system.reg -printf '%h\n' 2>/dev/null; }

# The processes whose Wine prefix lies in DIR: their environment names it.
processes_of_dir() {
  local proc prefix
  for proc in /proc/[0-9]*; do
    prefix=$({ tr '\0' '\n' <"$proc/environ"; } 2>/dev/null | sed -n 's/^WINEPREFIX=//p')
    case "$prefix" in
      "$dir"/*) echo "${proc#/proc/}" ;;
    esac
  done
}

# Whether any of the processes is still there (one that has ended but not yet been reaped by
# its parent counts as gone).
any_running() {
  local pid
  for pid in "$@"; do
    [ -e "/proc/$pid" ] && [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" != Z ] &&
      return 0
  done
  return 1
}

end_all() {
  local prefix pids
  for prefix in $(prefixes); do
    # -k signals the server and its clients; -w waits until the server has gone.
    WINEPREFIX=$prefix "$server" -k </dev/null >/dev/null 2>&1 || true
    WINEPREFIX=$prefix timeout 20 "$server" -w </dev/null >/dev/null 2>&1 || true
  done
  pids=$(processes_of_dir)
  if [ -n "$pids" ]; then
    echo "wine_session: ending what was left running:" >&2
    # shellcheck disable=SC2086
    ps -o pid=,args= -p "$(echo $pids | tr ' ' ,)" >&2 || true
    # shellcheck disable=SC2086
    kill -9 $pids 2>/dev/null || true
    # shellcheck disable=SC2086
    for _ in $(seq 50); do any_running $pids || break; sleep 0.1; done
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
  grep -q '[0-9]' "$dir/display" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q '[0-9]' "$dir/display"; then
  echo "wine_session: Xvfb did not start; its log:" >&2
  cat "$dir/xvfb.log" >&2
  end_all
  exit 1
fi
DISPLAY=:$(tr -dc '0-9' <"$dir/display")
export DISPLAY

# In the background, so that an interrupt or a stop of this script ends the test and still runs
# the clean-up below.
timeout --kill-after=10 "$seconds" "$@" &
child=$!
stopped=
trap 'stopped=yes; kill -TERM "$child" 2>/dev/null' INT TERM HUP
status=0
wait "$child" || status=$?
while kill -0 "$child" 2>/dev/null; do
  status=0
  wait "$child" || status=$?
done
if [ -n "$stopped" ]; then
  echo "wine_session: stopped from outside: $*" >&2
  status=130
elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "wine_session: the test did not end within $seconds s and was stopped: $*" >&2
fi
end_all
if [ "$status" -eq 0 ]; then
  for prefix in $(prefixes); do rm -rf "$prefix"; done
fi
exit "$status"
