#!/usr/bin/env bash
# A window resized by hand or switched to full screen with F11 shows the whole
# picture in its proportions, centred with bars; a click on the drawn donate
# button opens one page and a click on a bar does nothing. The round goes on
# through the switches.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"

fake_opener
e2e_copy_resources
echo "kBaseBulletNumber = 400" >> "$WORK/res_zarvok/scripts/cfg.lua"
start_game
tap_key space
wait_log "begin playing" 20
wait_log "player died" 60

# Checks the fail screen fills the window as the letterbox rule says: scaled
# by min(width / 760, height / 520), centred; then clicks the drawn button
# (one page) and, when there are bars beside the picture, both bars at the
# button's height (nothing).
check_scaled() {
    local name="$1" expected centre_x centre_y
    xdotool mousemove --window "$GAME_WIN" 1 1
    sleep 0.5
    window_shot "$WORK/$name.png"
    [ -z "${E2E_KEEP:-}" ] || cp "$WORK/$name.png" "/tmp/zarvok_$name.png"
    check_fail_screen "$WORK/$name.png" "$name"
    expected=$(awk -v w="$WIN_W" -v h="$WIN_H" 'BEGIN { s = w / 760; if (h / 520 < s) s = h / 520; printf "%.4f", s }')
    awk -v a="$SCALE" -v b="$expected" 'BEGIN { exit !(a / b > 0.98 && a / b < 1.02) }' ||
        fail "$name: picture scaled by $SCALE in a ${WIN_W}x${WIN_H} window, expected $expected"
    centre_x=$(((PANEL_L + PANEL_R) / 2))
    centre_y=$(((PANEL_T + PANEL_B) / 2))
    [ $((centre_x - WIN_W / 2)) -ge -3 ] && [ $((centre_x - WIN_W / 2)) -le 3 ] &&
        [ $((centre_y - WIN_H / 2)) -ge -3 ] && [ $((centre_y - WIN_H / 2)) -le 3 ] ||
        fail "$name: the fail image's middle ($centre_x, $centre_y) is not the window's"
    find_button "$WORK/$name.png" "$name" apart
    local before
    before=$(opened)
    click_window "$BTN_X" "$BTN_Y"
    [ "$(opened)" = "$((before + 1))" ] ||
        fail "$name: one click on the drawn button opened $(($(opened) - before)) pages"
    local bar
    bar=$(awk -v w="$WIN_W" -v s="$expected" 'BEGIN { printf "%d", (w - 760 * s) / 2 }')
    if [ "$bar" -gt 10 ]; then
        click_window $((bar / 2)) "$BTN_Y"
        click_window $((WIN_W - bar / 2)) "$BTN_Y"
        [ "$(opened)" = "$((before + 1))" ] || fail "$name: a click on a bar opened a page"
    fi
}

# Without a window manager nothing keeps a grown window on the screen.
xdotool windowmove "$GAME_WIN" 0 0
for size in 1140x780 1280x600 600x700; do
    xdotool windowsize "$GAME_WIN" "${size%x*}" "${size#*x}"
    sleep 1
    window_geometry
    [ "${WIN_W}x${WIN_H}" = "$size" ] || fail "the window is ${WIN_W}x${WIN_H}, not $size"
    check_scaled "resized_$size"
done

# F11 makes a full-screen window of the screen's size, F11 again the window of
# the configured size; the fail screen stays up and the round is not restarted.
switch_screen() {
    local old="$GAME_WIN"
    tap_key F11
    wait_new_window Zarvok "$old"
    sleep 1
    window_geometry
}
switch_screen
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
[ "${WIN_W}x${WIN_H}" = "$screen" ] || fail "full screen is ${WIN_W}x${WIN_H}, the screen $screen"
check_scaled "full_screen"
switch_screen
[ "${WIN_W}x${WIN_H}" = "760x520" ] || fail "back from full screen the window is ${WIN_W}x${WIN_H}"
check_scaled "window_again"

[ "$(count_log "begin playing")" = "1" ] || fail "the round restarted during the switches"
[ "$(count_log "creating world")" = "1" ] || fail "the world was made again"
quit_game
expect_no_assertion
echo "window resize: all checks passed"
