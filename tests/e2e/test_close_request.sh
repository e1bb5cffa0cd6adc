#!/usr/bin/env bash
# The window's close request ends the game like a released Escape.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
start_game
send_close_request
wait_exit 20
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after a close request"
tail -n 2 "$WORK/zarvok.log" | diff - <(printf 'end game loop\nend game\n') >/dev/null ||
    fail "the log does not end with 'end game loop', 'end game'"
echo "close request: all checks passed"
