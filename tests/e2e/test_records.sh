#!/usr/bin/env bash
# Records across runs: a round played in one run is kept in the saved-data
# folder (best time, most packets, rounds); the next run's title screen shows
# the best time, where the first run's showed nothing.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/layout.sh"
e2e_copy_resources

# The best time's line, centred under the title lines.
best_time_pixels() {
    "$PROBE" count "$1" white 280 160 200 30 || echo 0
}

start_game
sleep 0.5
window_shot "$WORK/title-1.png"
[ "$(best_time_pixels "$WORK/title-1.png")" = "0" ] ||
    fail "the title screen shows a best time before any round"
tap_key space
wait_log "begin playing" 10
wait_log "player died" 90
sleep 0.5
quit_game
[ "$(saved_number zarvok.rounds)" = "1" ] || fail "one round is not recorded: $(cat "$(save_file)")"
best=$(saved_number zarvok.bestTime)
awk -v b="$best" 'BEGIN { exit !(b > 0) }' || fail "no best time recorded: $(cat "$(save_file)")"
[ -n "$(saved_number zarvok.mostPackets)" ] || fail "no most packets recorded"

rm -f "$WORK/zarvok.log"
start_game
sleep 0.5
window_shot "$WORK/title-2.png"
[ "$(best_time_pixels "$WORK/title-2.png")" -gt 50 ] ||
    fail "the title screen does not show the best time kept"
tap_key space
wait_log "begin playing" 10
wait_log "player died" 90
sleep 0.5
quit_game
[ "$(saved_number zarvok.rounds)" = "2" ] || fail "the second round is not counted"
awk -v a="$(saved_number zarvok.bestTime)" -v b="$best" 'BEGIN { exit !(a >= b) }' ||
    fail "the best time went down"
expect_no_assertion
