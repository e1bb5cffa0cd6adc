#!/usr/bin/env bash
# Interfaces that a resource script attaches to the screens: a panel attached
# to "title" shows only on the title screen, one attached to "fail" only on
# the fail screen and again after a restart; a handler that raises an error
# is named with its file and line and the game goes on; a button whose
# handler calls Game.Quit() ends the game with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
RES="$WORK/res_zarvok"
echo "kBaseBulletNumber = 400" >>"$RES/scripts/cfg.lua"
for colour in "green 0,255,0" "blue 0,0,255" "red 255,0,0"; do
    set -- $colour
    convert -size 8x8 "xc:rgb($2)" "PNG24:$RES/images/e2e_$1.png"
done
cat >>"$RES/scripts/load_res.lua" <<'LUA'
for _, colour in ipairs{"green", "blue", "red"} do
    ImageManager.LoadImage(kResDir .. "images/e2e_" .. colour .. ".png", "e2e_" .. colour)
end
assert(Screens.Attach("title", Panel{left = 200, top = 160, width = 40, height = 40,
                                     normalAnim = "e2e_green"}))
assert(Screens.Attach("fail", Panel{left = 60, top = 440, width = 40, height = 40,
                                    normalAnim = "e2e_blue"}))
assert(Screens.Attach("title", Button{left = 520, top = 160, width = 40, height = 40,
    normalAnim = "e2e_red", onClick = function() error("deliberate failure") end}))
assert(Screens.Attach("fail", Button{left = 660, top = 440, width = 40, height = 40,
    normalAnim = "e2e_red", onClick = function() Game.Quit() Game.Quit() end}))
LUA
error_line=$(grep -n "deliberate failure" "$RES/scripts/load_res.lua" | cut -d: -f1)

start_game
grep -qxF "ok res_zarvok/scripts/load_res.lua" "$WORK/zarvok.log" ||
    fail "the resource script with the interface did not run to its end"
eval "$(xdotool getwindowgeometry --shell "$GAME_WIN")"

# The colour at window point ($2, $3) of the screenshot $1, as "r,g,b".
colour_at() {
    convert "$1" -format "%[fx:round(255*p{$((X + $2)),$((Y + $3))}.r)],%[fx:round(255*p{$((X + $2)),$((Y + $3))}.g)],%[fx:round(255*p{$((X + $2)),$((Y + $3))}.b)]" info:
}

# Checks the title panel ($2: shown or hidden) and the fail panel ($3) in a
# fresh screenshot named $1.
expect_panels() {
    local shot="$WORK/$1.png"
    screenshot "$shot"
    local title fail_panel
    title=$(colour_at "$shot" 220 180)
    fail_panel=$(colour_at "$shot" 80 460)
    if [ "$2" = shown ]; then
        [ "$title" = "0,255,0" ] || fail "$1: the title panel is missing (colour $title)"
    else
        [ "$title" != "0,255,0" ] || fail "$1: the title panel shows"
    fi
    if [ "$3" = shown ]; then
        [ "$fail_panel" = "0,0,255" ] || fail "$1: the fail panel is missing (colour $fail_panel)"
    else
        [ "$fail_panel" != "0,0,255" ] || fail "$1: the fail panel shows"
    fi
}

click_at() {
    xdotool mousemove --window "$GAME_WIN" "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
    sleep 0.4
}

sleep 0.5
expect_panels title shown hidden

# A failing handler: reported with the script's file and line; the game runs on.
click_at 540 180
grep -qF "res_zarvok/scripts/load_res.lua:$error_line: onClick handler failed: deliberate failure" \
    "$WORK/stderr.txt" || fail "the failing handler was not reported with its file and line"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game stopped after a failing handler"
expect_panels title_after_error shown hidden
xdotool mousemove --window "$GAME_WIN" 380 100

# During play neither panel shows (checked only if the round is still on).
tap_key space
wait_log "begin playing" 20
sleep 0.2
deaths=$(count_log "player died")
screenshot "$WORK/play.png"
if [ "$(count_log "player died")" = "$deaths" ] && [ "$deaths" = "0" ]; then
    [ "$(colour_at "$WORK/play.png" 220 180)" != "0,255,0" ] || fail "the title panel shows in play"
    [ "$(colour_at "$WORK/play.png" 80 460)" != "0,0,255" ] || fail "the fail panel shows in play"
fi

wait_log "player died" 60
sleep 0.3
expect_panels fail hidden shown

# After a restart and a second death the fail panel is there again.
deaths=$(count_log "player died")
tap_key Return
wait_log_count "begin playing" 2 20 "Return did not restart"
wait_log_count "player died" $((deaths + 1)) 60 "the second round did not end"
sleep 0.3
expect_panels fail_again hidden shown

# The quit button's handler calls Game.Quit() twice: the game ends once, with 0.
click_at 680 460
wait_exit 20
[ "$EXIT_STATUS" = "0" ] || fail "the game ended with status $EXIT_STATUS after Game.Quit()"
[ "$(tail -n 2 "$WORK/zarvok.log" | tr '\n' '|')" = "end game loop|end game|" ] ||
    fail "the log does not end as after a released Escape"
expect_no_assertion
echo "screens: all checks passed"
