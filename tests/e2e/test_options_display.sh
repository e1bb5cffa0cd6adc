#!/usr/bin/env bash
# The Options screen's display row switched with Return while the pointer
# rests over another row: the window made anew for full screen (and again for
# the window) moves the picture under the pointer, yet the selection stays on
# the display row, so a second Return switches back instead of waiting for a
# key to bind.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"
e2e_copy_resources

saved_text() {
    local file
    file=$(save_file)
    [ -n "$file" ] || return 0
    awk -F '\t' -v key="$1" '$1 == "s" && $2 == key { print $3 }' "$file"
}
press() {
    local key
    for key in "$@"; do
        tap_key "$key"
        sleep 0.15
    done
}
# Waits up to 10 s for the window to be $1 pixels wide.
wait_width() {
    local i
    for i in $(seq 1 50); do
        GAME_WIN=$(xdotool search --name '^Zarvok$' 2>/dev/null | head -n 1 || true)
        if [ -n "$GAME_WIN" ]; then
            window_geometry
            [ "$WIN_W" = "$1" ] && return 0
        fi
        sleep 0.2
    done
    fail "$2 (the window is ${WIN_W:-?} wide, not $1)"
}

start_game
window_geometry
[ "$WIN_W" = "760" ] || fail "the window opened ${WIN_W} wide"
# The pointer rests over the row "Move left" (x 100-660, y 394-418 at 760 x 520),
# a place that the full screen's picture puts over another key row.
xdotool mousemove --window "$GAME_WIN" 300 406
sleep 0.3
press o
sleep 0.3
# The keys choose the display row (the fourth); the pointer does not move.
press Down Down Down Return
wait_width 1280 "Return on the display row did not switch to full screen"
sleep 0.5
press Return
wait_width 760 "the second Return did not switch back to the window"
sleep 0.3
# Had the selection jumped to a key row, K would now be bound there.
press k
sleep 1
for action in up down left right start pause mute; do
    [ -z "$(saved_text "zarvok.keys.$action")" ] ||
        fail "a key row took K ($action): the selection left the display row"
done
press BackSpace
sleep 0.3
press space
wait_log "begin playing" 10
expect_no_assertion
quit_game
echo "options display: all checks passed"
