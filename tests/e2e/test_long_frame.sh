#!/usr/bin/env bash
# A stall of the process counts as one short step for the round: stopped for
# 3 s mid-round, the game's round clock moves on by 0.1 s, not 3 s, so the
# bullets in flight (aimed at the player, who stays still) go on step by step
# and hit instead of jumping through. The round time kept as the best time
# tells how much of the stall counted.
source "$(dirname "$0")/lib.sh"
e2e_copy_resources
start_game
tap_key space
wait_log "begin playing" 10
begun=$(date +%s.%N)
sleep 1.5
kill -STOP "$GAME_PID"
sleep 3
kill -CONT "$GAME_PID"
wait_log "player died" 120
ended=$(date +%s.%N)
sleep 0.5
quit_game
survived=$(saved_number zarvok.bestTime)
[ -n "$survived" ] || fail "the round was not recorded"
# Of the wall time the round took, about 2.9 s of the stop did not count.
awk -v s="$survived" -v b="$begun" -v e="$ended" 'BEGIN { exit !(s < e - b - 2.5) }' ||
    fail "the round time $survived counted the stop (the round took $(awk -v b="$begun" -v e="$ended" 'BEGIN { print e - b }') s)"
expect_no_assertion
