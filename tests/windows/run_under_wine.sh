#!/usr/bin/env bash
# Runs a Windows program under Wine, shows its output with Unix line ends and ends with its status.
#   run_under_wine.sh PROGRAM [ARGUMENT...]
# Needs WINE64 in the environment (ctest sets it). The output goes through a file: Wine's background
# services inherit the program's output and would hold a pipe, and with it the test, open after the
# program has ended.
set -euo pipefail

output=$(mktemp)
trap 'rm -f "$output"' EXIT

status=0
"$WINE64" "$@" >"$output" 2>&1 || status=$?
tr -d '\r' <"$output"
exit "$status"
