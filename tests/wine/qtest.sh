#!/bin/sh
# Runs a Qt Test program under wine and prints its report: Qt Test writes
# nothing to a redirected stdout there, so the report goes to a file first.
# Usage: qtest.sh WINE_RUN PROGRAM [ARGUMENTS...]
set -u
here=$(dirname "$0")
"$here/../../scripts/setup.sh" wine wine64 || exit 1
. "$here/../../scripts/require.sh"
require wine mktemp
wine_run=$1
program=$2
shift 2
report=$(mktemp)
"$wine_run" "$program" -o "Z:$report,txt" "$@"
status=$?
cat "$report"
rm -f "$report"
exit $status
