#!/bin/bash
# Runs a command on a pseudo-terminal of its own (script from util-linux):
# wine gives a console only to a program that runs on a terminal, and
# console control events (Ctrl+C) need one. Exits with the command's status.
# Usage: in-terminal.sh COMMAND [ARGUMENTS...]
set -u
here=$(dirname "$0")
"$here/../../scripts/setup.sh" bsdutils
. "$here/../../scripts/require.sh"
require script
exec script --quiet --return --flush --command "$(printf '%q ' "$@")" /dev/null </dev/null
