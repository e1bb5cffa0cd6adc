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

# Events queued behind the close request still reach the input manager: a
# Space released on the title screen starts a round in the frame that ends
# the loop.
rm -f "$WORK/zarvok.log"
start_game
send_close_request space
wait_exit 20
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after a close request with keys behind it"
tail -n 3 "$WORK/zarvok.log" | diff - <(printf 'begin playing\nend game loop\nend game\n') >/dev/null ||
    fail "the Space released behind the close request did not start a round"
echo "close request: all checks passed"
