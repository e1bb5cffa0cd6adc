#!/usr/bin/env bash
# The Scores screen by keyboard and mouse: after a run that recorded a round,
# the title screen shows the Scores button; H opens the screen with the
# table, Backspace and H go back, a click on the button opens it, and
# Escape quits from it as from everywhere.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/layout.sh"
e2e_copy_resources
SCRIPT="$WORK/res_zarvok/scripts/load_res.lua"
cp "$SCRIPT" "$WORK/load_res.lua.shipped"

# A first run plays one quick round by itself and quits.
cat >>"$SCRIPT" <<'LUA'

-- Added by the Scores screen test.
local played = false
Game.SetConfig("kBaseBulletNumber", 400)
Game.On("roundEnd", function() played = true end)
Game.On("frame", function()
    local screen = Game.GetRound().screen
    if screen == "title" then
        Game.StartRound()
    elseif screen == "fail" and played then
        Game.Quit()
    end
end)
LUA
start_game
wait_exit 90
[ "$EXIT_STATUS" = "0" ] || fail "the first run ended with status $EXIT_STATUS"
[ "$(saved_number zarvok.rounds)" = "1" ] || fail "the first run recorded no round"
cp "$WORK/load_res.lua.shipped" "$SCRIPT"
rm -f "$WORK/zarvok.log"

# White text where the table's first row shows its time, left of everything
# the title screen draws there.
row_pixels() {
    "$PROBE" count "$1" white 120 140 170 22 || echo 0
}
button_pixels() {
    "$PROBE" count "$1" white 322 192 116 20 || echo 0
}
expect_screen() {
    local name="$1" want="$2" rows
    sleep 0.5
    window_shot "$WORK/$name.png"
    rows=$(row_pixels "$WORK/$name.png")
    if [ "$want" = scores ]; then
        [ "$rows" -gt 30 ] || fail "$name: the Scores screen does not show the table ($rows)"
    else
        [ "$rows" -lt 5 ] || fail "$name: the title screen is covered ($rows)"
    fi
}

start_game
expect_screen title-1 title
[ "$(button_pixels "$WORK/title-1.png")" -gt 30 ] || fail "no Scores button on the title screen"
tap_key h
expect_screen scores-1 scores
tap_key BackSpace
expect_screen title-2 title
click_window 380 202
expect_screen scores-2 scores
tap_key h
expect_screen title-3 title
tap_key h
expect_screen scores-3 scores
quit_game
expect_no_assertion
