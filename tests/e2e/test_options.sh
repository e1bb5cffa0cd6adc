#!/usr/bin/env bash
# The Options screen used with the keyboard alone: O opens it from the title
# screen, the arrows and Return change the music volume, the frame cap and the
# key that starts a round; Backspace goes back. The new start key starts a
# round and Space no longer does; the choices are kept and hold in the next
# run; "Reset to defaults" brings Space back. The effects sign's button opens
# the screen too.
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
        sleep 0.1
    done
}

start_game
press o
sleep 0.3
window_shot "$WORK/options.png"
convert "$WORK/options.png" -crop "200x40+280+20" +repage "$WORK/shown_title.png"
convert "$ROOT/tests/data/screens/options.png" -crop "200x40+280+20" +repage "$WORK/ref_title.png"
[ "$(compare -metric AE "$WORK/shown_title.png" "$WORK/ref_title.png" null: 2>&1 |
    awk '{ printf "%d", $1 }' || true)" -lt 50 ] ||
    fail "O did not show the Options screen"

# Music volume one tenth up, from the first row.
press Right
# Saved data is written at most every half second: each check waits 1 s.
sleep 1
[ "$(saved_number zarvok.musicVolume)" = "60" ] ||
    fail "Right on the music row kept '$(saved_number zarvok.musicVolume)', expected 60"
# The frame cap (sixth row) from the shipped 60 to 120.
press Down Down Down Down Down Right
sleep 1
[ "$(saved_number zarvok.frameLimit)" = "120" ] ||
    fail "the frame cap kept is '$(saved_number zarvok.frameLimit)', expected 120"
# The start key (sixteenth row; the list scrolls to it): Return, then K.
press Down Down Down Down Down Down Down Down Down Down Return
sleep 0.3
press k
sleep 1
[ "$(saved_text zarvok.keys.start)" = "K" ] ||
    fail "the start key kept is '$(saved_text zarvok.keys.start)', expected K"
press BackSpace
sleep 0.3
# Space is no start key any more; K is.
press space
sleep 0.5
[ "$(count_log "begin playing")" = "0" ] || fail "Space still started a round"
press k
wait_log "begin playing" 10
expect_no_assertion
quit_game

# The next run: K still starts a round; the defaults bring Space back.
rm -f "$WORK/zarvok.log"
start_game
press space
sleep 0.5
[ "$(count_log "begin playing")" = "0" ] || fail "Space started a round after the restart"
# The effects sign (16 x 16 at (24, kHeight - 88)) opens the Options screen.
click_window 32 440
sleep 0.3
# Up from the first row reaches "Back"; once more "Reset to defaults".
press Up Up Return
sleep 1
[ -z "$(saved_text zarvok.keys.start)" ] || fail "the defaults did not forget the start key"
[ -z "$(saved_number zarvok.frameLimit)" ] || fail "the defaults did not forget the frame cap"
press BackSpace space
wait_log "begin playing" 10
expect_no_assertion
quit_game
echo "options: all checks passed"
