#!/usr/bin/env bash
# Clicks are never lost: at a cap of 15 frames a second a quick click (the
# press and the release within one frame) on the donate button opens the page
# exactly once, each time, and so does a tap (the pointer arriving, pressing
# and releasing in one frame); and a click after F11, without moving the mouse,
# goes to what is drawn under the pointer in full screen (the quit button),
# not to what was under it before the switch (the donate button).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"

fake_opener
e2e_copy_resources
printf 'kBaseBulletNumber = 400\nkFrameLimit = 15\n' >> "$WORK/res_zarvok/scripts/cfg.lua"
start_game
xdotool windowmove "$GAME_WIN" 0 0
tap_key space
wait_log "begin playing" 20
wait_log "player died" 60

# The donate button (58 x 23 at (351, 450)) on the fail screen: the pointer
# arrives first, then each click is one press and release sent together.
xdotool mousemove --window "$GAME_WIN" 380 461
sleep 1
for i in 1 2 3; do
    xdotool click 1
    sleep 0.8
    [ "$(opened)" = "$i" ] || fail "quick click $i opened the page $(opened) times in all"
done

# A tap, as a touch screen sends it: the pointer arrives, presses and
# releases at once, within one frame; the button it lands on clicks.
for i in 1 2; do
    xdotool mousemove --window "$GAME_WIN" 100 100
    sleep 0.5
    before=$(opened)
    xdotool mousemove --window "$GAME_WIN" 380 461 click 1
    sleep 0.8
    [ "$(opened)" = "$((before + 1))" ] || fail "tap $i opened the page $(($(opened) - before)) times"
done

# The pointer leaves the window for the screen point that full screen puts
# the quit button under (picture (728, 488) at the scale of the screen's
# width, centred): the game sees no move there, so before the switch its
# pointer is still on the donate button.
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
read -r quit_x quit_y <<<"$(awk -v d="$screen" 'BEGIN {
    split(d, s, "x"); k = s[1] / 760; if (s[2] / 520 < k) k = s[2] / 520
    printf "%d %d", (s[1] - 760 * k) / 2 + 728 * k, (s[2] - 520 * k) / 2 + 488 * k }')"
xdotool mousemove "$quit_x" "$quit_y"
sleep 0.5
before=$(opened)
old="$GAME_WIN"
tap_key F11
wait_new_window Zarvok "$old"
sleep 1
xdotool click 1
wait_exit 20
[ "$EXIT_STATUS" = "0" ] || fail "the game ended with status $EXIT_STATUS"
[ "$(opened)" = "$before" ] || fail "the click after F11 went to the donate button"
expect_no_assertion
echo "quick clicks: all checks passed"
