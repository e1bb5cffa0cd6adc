#!/usr/bin/env bash
# The example mod examples/patterns, played with --res from a copy whose boss
# fight lasts 4 s (scripts/tuning.lua), under the suite's X server. The
# player never moves, and nothing in the mod's first seconds is random, so the
# round plays the same every time: the player takes the shield packet under
# it, the boss arrives and fires its laser (either side of the player), its
# delayed-aim volley (turned on the player: the shield absorbs one hit and
# bursts) and curling rings; its health drains away and the mod ends the round
# as cleared (the log says "round cleared", "roundEnd" gets true), the fail
# screen shows, T goes back to the title screen (Game.ShowTitle) and Space
# starts the next round, with the shield and the boss afresh. The cleared
# round's replay verifies.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PLAY="$WORK/play"
MOD="$WORK/patterns"
STATE_LOG="$XDG_STATE_HOME/zarvok/zarvok.log"
GAME_LOG="$STATE_LOG"
OUT="$WORK/stdout.txt"
mkdir -p "$PLAY"

cp -r "$ROOT/examples/patterns" "$MOD"
sed -i 's/^\( *bossSeconds = \)[0-9.]*,/\14,/' "$MOD/scripts/tuning.lua"
grep -q "^ *bossSeconds = 4,$" "$MOD/scripts/tuning.lua" ||
    fail "the copy's fight was not shortened: $(grep bossSeconds "$MOD/scripts/tuning.lua")"

# Waits up to $2 seconds for standard output to hold a line matching $1
# at least $3 times (default once).
wait_stdout() {
    local i least="${3:-1}"
    for i in $(seq 1 $(($2 * 10))); do
        [ "$(grep -cE "$1" "$OUT" || true)" -ge "$least" ] && return 0
        sleep 0.1
    done
    fail "standard output lacks a line matching '$1': $(tail -n 5 "$OUT")"
}

# The number of the first line of standard output matching $1.
line_of() {
    grep -nE "$1" "$OUT" | head -n 1 | cut -d: -f1
}

GAME_TITLE="Zarvok Patterns" launch_game "$PLAY" --res "$MOD"
grep -qxF "ok $MOD/scripts/load_res.lua" "$STATE_LOG" ||
    fail "the resource script did not load"

tap_key space
wait_game_log "begin playing" 1 20
# What happens in the round, in the order it must happen in (the timeouts
# are generous: a loaded machine may draw slowly, the round's own clock
# counts steps, not the wall clock).
EVENTS=(
    "^patterns: round starts$"
    "^patterns: shield up \(1\)$"
    "^patterns: boss appears$"
    "^patterns: boss fires a laser$"
    "^patterns: boss fires a delayed-aim volley$"
    "^patterns: boss turns the volley on you$"
    # The volley comes down on the player standing in the middle (380, 260).
    "^patterns: shield absorbed a hit at 3[6-9][0-9], 2[3-7][0-9]$"
    "^patterns: boss fires curling rings$"
    "^patterns: boss beaten$"
    "^patterns: round over after 4\.[0-9] s, cleared true$"
    "^patterns: fail screen$"
)
for event in "${EVENTS[@]}"; do
    wait_stdout "$event" 30
done
wait_game_log "round cleared" 1 10
previous=0
for event in "${EVENTS[@]}"; do
    at=$(line_of "$event")
    [ "$at" -gt "$previous" ] || fail "'$event' came out of order: $(grep "^patterns: " "$OUT")"
    previous=$at
done
[ "$(grep -c "shield absorbed" "$OUT")" = "1" ] ||
    fail "not one hit absorbed: $(grep "shield absorbed" "$OUT")"
grep -qxF "player died" "$STATE_LOG" && fail "the player died in a cleared round"

tap_key t
wait_stdout "^patterns: back on the title screen$" 20
tap_key space
wait_game_log "begin playing" 2 20
wait_stdout "^patterns: round starts$" 20 2
wait_stdout "^patterns: shield up \(1\)$" 20 2
wait_stdout "^patterns: boss appears$" 20 2
quit_game

# A complete mod: nothing missing, nothing refused.
if grep -q "^zarvok: " "$WORK/stderr.txt"; then
    fail "messages on standard error: $(grep "^zarvok: " "$WORK/stderr.txt" | head -n 5)"
fi
expect_no_assertion

# The cleared round plays the same again from its replay (the last round that
# ended): the mod draws nothing at random and moves things on the round's
# steps only.
REPLAY=$(find "$XDG_DATA_HOME" -name last.zreplay | head -n 1)
[ -n "$REPLAY" ] || fail "no replay of the cleared round was kept"
(cd "$PLAY" && "$GAME" --res "$MOD" --verify "$REPLAY" >"$WORK/verify.txt" 2>&1) ||
    fail "the replay did not verify: $(tail -n 3 "$WORK/verify.txt")"
grep -qE "4\.[0-9]+ s survived .*: matches$" "$WORK/verify.txt" ||
    fail "the replay of the cleared round does not match: $(tail -n 3 "$WORK/verify.txt")"
echo "patterns mod: shield, boss attacks, a cleared round, fail screen, title, a second round and the replay as expected"
