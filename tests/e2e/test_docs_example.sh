#!/usr/bin/env bash
# The example interface of docs/scripting.md runs as written at the end of the
# shipped resource script: no message, its hint shows on the title screen, and
# a click switches the hint's text and a second click switches it back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
SCRIPT="$WORK/res_zarvok/scripts/load_res.lua"
sed -n '/<!-- example begin -->/,/<!-- example end -->/p' "$ROOT/docs/scripting.md" |
    grep -v -e '^<!--' -e '^```' >"$WORK/example.lua"
grep -q "Screens.Attach" "$WORK/example.lua" || fail "no example found in docs/scripting.md"
cat "$WORK/example.lua" >>"$SCRIPT"

start_game
grep -qxF "ok res_zarvok/scripts/load_res.lua" "$WORK/zarvok.log" ||
    fail "the resource script with the example did not run to its end"
if grep -q "^zarvok:" "$WORK/stderr.txt"; then
    fail "the example caused messages: $(grep "^zarvok:" "$WORK/stderr.txt" | head -n 3)"
fi
grep -q "not attached" "$WORK/stdout.txt" && fail "the example's interface was not attached"
eval "$(xdotool getwindowgeometry --shell "$GAME_WIN")"

# The hint's band, left of the player: x 20 to 300, y 198 to 222.
hint_band() {
    screenshot "$WORK/full.png"
    convert "$WORK/full.png" -crop "280x24+$((X + 20))+$((Y + 198))" +repage "$1"
}
# Pixels of $1 in the hint's yellow (bright red and green, little blue).
yellow_pixels() {
    convert "$1" -fx "(r > 0.7 && g > 0.6 && b < 0.6) ? 1 : 0" -format "%[fx:round(mean * w * h)]" info:
}
pixels_differing() {
    compare -metric AE "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 }' || true
}
click_hint() {
    xdotool mousemove --window "$GAME_WIN" 40 208
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
    xdotool mousemove --window "$GAME_WIN" 380 100
    sleep 0.3
}

sleep 0.5
hint_band "$WORK/chinese.png"
[ "$(yellow_pixels "$WORK/chinese.png")" -gt 30 ] || fail "the example's hint is not shown"
click_hint
hint_band "$WORK/english.png"
[ "$(yellow_pixels "$WORK/english.png")" -gt 30 ] || fail "the hint vanished after a click"
[ "$(pixels_differing "$WORK/chinese.png" "$WORK/english.png")" -gt 100 ] ||
    fail "a click did not switch the hint's text"
click_hint
hint_band "$WORK/chinese_again.png"
[ "$(pixels_differing "$WORK/chinese.png" "$WORK/chinese_again.png")" -lt 20 ] ||
    fail "a second click did not switch the hint back"

quit_game
expect_no_assertion
echo "docs example: all checks passed"
