#!/bin/sh
# Runs a command while a busy loop keeps one more core at work, so that the
# threads under test are preempted as on a loaded machine. The loop ends with
# the command, also when CTest's timeout terminates this script.
busy() { while :; do :; done; }
busy &
loop=$!
"$@" &
command=$!
trap 'kill "$loop" "$command" 2>/dev/null; exit 143' INT TERM
wait "$command"
status=$?
kill "$loop" 2>/dev/null
exit "$status"
