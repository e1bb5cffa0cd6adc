#!/usr/bin/env bash
# The example mod examples/patterns, played with --res from a folder of its
# own under the suite's X server: it loads without a message; standing still,
# the player takes the packet under it (a shield), the opening ring's bullet
# comes straight down at it and is absorbed by "playerHit", the second ring
# ends the round; T on the fail screen goes back to the title screen
# (Game.ShowTitle) and Space starts the next round from there.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PLAY="$WORK/play"
STATE_LOG="$XDG_STATE_HOME/zarvok/zarvok.log"
GAME_LOG="$STATE_LOG"
mkdir -p "$PLAY"

# Waits up to $2 seconds for standard output to hold a line matching $1
# at least $3 times (default once).
wait_stdout() {
    local i least="${3:-1}"
    for i in $(seq 1 $(($2 * 10))); do
        [ "$(grep -cE "$1" "$WORK/stdout.txt" || true)" -ge "$least" ] && return 0
        sleep 0.1
    done
    fail "standard output lacks a line matching '$1': $(tail -n 5 "$WORK/stdout.txt")"
}

GAME_TITLE="Zarvok Patterns" launch_game "$PLAY" --res "$ROOT/examples/patterns"
grep -qxF "ok $ROOT/examples/patterns/scripts/load_res.lua" "$STATE_LOG" ||
    fail "the resource script did not load"
sleep 0.5

tap_key space
wait_game_log "begin playing" 1 20
wait_stdout "^patterns: round starts$" 10
wait_stdout "^patterns: shield up \(1\)$" 10
# The ring's bullet straight down the middle (x = 380), met a little above
# the player's middle (y = 260).
wait_stdout "^patterns: shield absorbed a hit at 380, 2[45][0-9]$" 10
wait_game_log "player died" 1 10
wait_stdout "^patterns: round over after [2-4]\.[0-9] s$" 10
[ "$(grep -c "shield absorbed" "$WORK/stdout.txt")" = "1" ] ||
    fail "more than one hit was absorbed: $(grep "shield absorbed" "$WORK/stdout.txt")"
sleep 0.5

tap_key t
wait_stdout "^patterns: back on the title screen$" 10
tap_key space
wait_game_log "begin playing" 2 20
wait_stdout "^patterns: round starts$" 10 2
wait_stdout "^patterns: shield up \(1\)$" 10 2
quit_game

# A complete mod: nothing missing, nothing refused.
if grep -q "^zarvok: " "$WORK/stderr.txt"; then
    fail "messages on standard error: $(grep "^zarvok: " "$WORK/stderr.txt" | head -n 5)"
fi
expect_no_assertion
echo "patterns mod: shield, ring, fail screen, title and a second round as expected"
