#!/usr/bin/env bash
# The session every Wine test runs in: the test's status comes through; a test past its time is
# stopped and fails; a process of the test's prefixes left in a session of its own is ended; a
# stop from outside still ends what the test started. Plain processes stand in for Wine's, which
# the session finds by their WINEPREFIX alone.
set -uo pipefail
session=$(dirname "$0")/wine_session.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  if [ "$2" = "$3" ]; then echo "ok: $1"; else
    echo "FAILED: $1: expected $3, got $2"
    failures=$((failures + 1))
  fi
}
alive() { pgrep -f "^sleep $1$" >/dev/null && echo running || echo ended; }

bash "$session" 30 "$work/status" bash -c 'exit 3' 2>/dev/null
check "the test's status" $? 3

bash "$session" 2 "$work/late" sleep 301.$$ 2>"$work/late.err"
check "a test past its time fails" $? 124
check "and says so" "$(grep -c 'did not end within 2 s' "$work/late.err")" 1
check "and is ended" "$(alive 301.$$)" ended

bash "$session" 30 "$work/left" bash -c \
  "WINEPREFIX='$work/left/prefix' setsid sleep 302.$$ >/dev/null 2>&1 </dev/null & exit 0" 2>/dev/null
check "a test that passed" $? 0
check "a process left in a session of its own is ended" "$(alive 302.$$)" ended

WINEPREFIX=/elsewhere setsid sleep 303.$$ >/dev/null 2>&1 </dev/null &
other=$!
bash "$session" 30 "$work/other" true 2>/dev/null
check "a process of another prefix is left alone" "$(alive 303.$$)" running
kill "$other"

bash "$session" 60 "$work/stopped" sleep 304.$$ 2>/dev/null &
session_pid=$!
for _ in $(seq 50); do [ "$(alive 304.$$)" = running ] && break; sleep 0.1; done
kill -TERM "$session_pid"
wait "$session_pid"
check "a session stopped from outside fails" $? 130
check "and ends its test" "$(alive 304.$$)" ended

[ "$failures" -eq 0 ]
