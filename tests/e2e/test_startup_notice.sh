#!/usr/bin/env bash
# The start-up notice, end to end: a resource script with a misspelt function
# name shows a dark band with the messages on the title screen (found in a
# screenshot), standard error names the script line, the log keeps its lines,
# and the band goes at the first click and stays away when a round starts. A
# clean start shows no band and tells nothing.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Window position on the screen, for reading the screenshot.
window_origin() {
    xdotool getwindowgeometry "$GAME_WIN" |
        sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p'
}

# $1 screenshot, $2 fx expression, $3 region WxH+X+Y relative to the window.
measure() {
    local shot="$1" expression="$2" region="$3" wx wy
    read -r wx wy < <(window_origin)
    local size="${region%%+*}" offset="${region#*+}"
    local x="${offset%%+*}" y="${offset#*+}"
    convert "$shot" -crop "${size}+$((wx + x))+$((wy + y))" +repage -format "%[fx:$expression]" info:
}

# Whether the band is drawn: its left margin (no text there) is the band's
# dark blue-grey, not the black of the background, and its text is bright.
band_margin_blue() { measure "$1" "mean.b" "6x90+2+300"; }
band_brightest() { measure "$1" "maxima.r" "740x100+10+292"; }

# --- A clean start: no band, nothing told.
e2e_copy_resources
start_game
sleep 0.5
screenshot "$WORK/clean.png"
blue=$(band_margin_blue "$WORK/clean.png")
bright=$(band_brightest "$WORK/clean.png")
awk -v b="$blue" -v t="$bright" 'BEGIN { exit !(b < 0.01 && t < 0.05) }' ||
    fail "a clean start shows something where the notice goes (margin blue $blue, brightest $bright)"
if grep -q "^zarvok: " "$WORK/stderr.txt"; then
    fail "a clean start told: $(grep "^zarvok: " "$WORK/stderr.txt" | head -n 3)"
fi
expect_no_assertion
quit_game

# --- A misspelt function name in the resource script.
rm -rf "$WORK/res_zarvok" "$WORK/zarvok.log"
e2e_copy_resources
SCRIPT="$WORK/res_zarvok/scripts/load_res.lua"
line=$(grep -n 'ImageManager.LoadImage(dir .. "images/donate.png", "donate")' "$SCRIPT" | cut -d: -f1)
[ -n "$line" ] || fail "the resource script has no line loading the donate image"
sed -i "${line}s/ImageManager.LoadImage(/ImageManager.LoadImag(/" "$SCRIPT"
start_game
sleep 0.5
screenshot "$WORK/notice.png"
blue=$(band_margin_blue "$WORK/notice.png")
bright=$(band_brightest "$WORK/notice.png")
awk -v b="$blue" -v t="$bright" 'BEGIN { exit !(b > 0.04 && t > 0.8) }' ||
    fail "no notice on the title screen (margin blue $blue, brightest $bright)"
# The title banner below the band and the counters above it are still drawn.
banner=$(measure "$WORK/notice.png" "maxima.r" "560x84+100+400")
counters=$(measure "$WORK/notice.png" "maxima.r" "740x30+10+2")
awk -v b="$banner" -v c="$counters" 'BEGIN { exit !(b > 0.8 && c > 0.8) }' ||
    fail "the notice hides the title banner or the counters ($banner, $counters)"
where="res_zarvok/scripts/load_res.lua:$line: attempt to call field 'LoadImag' (a nil value)"
grep -qF "zarvok: script res_zarvok/scripts/load_res.lua failed: $where" "$WORK/stderr.txt" ||
    fail "standard error does not name the script line ($where)"
grep -qxF "fail res_zarvok/scripts/load_res.lua" "$WORK/zarvok.log" ||
    fail "the log does not hold the failure line"

# The notice says it goes at the first key or click; a click where the title
# screen has nothing puts it away, and the game stays on the title screen.
xdotool mousemove --window "$GAME_WIN" 700 250
sleep 0.3
xdotool click 1
sleep 0.5
screenshot "$WORK/dismissed.png"
blue=$(band_margin_blue "$WORK/dismissed.png")
awk -v b="$blue" 'BEGIN { exit !(b < 0.01) }' ||
    fail "the notice is still shown after a click (margin blue $blue)"
grep -qxF "begin playing" "$WORK/zarvok.log" && fail "the click started a round"
banner=$(measure "$WORK/dismissed.png" "maxima.r" "560x84+100+400")
awk -v b="$banner" 'BEGIN { exit !(b > 0.8) }' || fail "the title screen is gone after the click"

# A round starts: no band (no bullets fly in the first three seconds).
tap_key space
wait_log "begin playing" 10
sleep 0.3
screenshot "$WORK/playing.png"
blue=$(band_margin_blue "$WORK/playing.png")
awk -v b="$blue" 'BEGIN { exit !(b < 0.01) }' ||
    fail "the notice is still shown after the round started (margin blue $blue)"
quit_game
echo "start-up notice: shown after a failing resource script, absent after a clean start"
