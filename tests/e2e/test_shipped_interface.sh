#!/usr/bin/env bash
# The interface the shipped resource script builds: the title screen shows the
# game's Chinese line from the display strings (another text under that key
# changes those pixels), the music button shows its tooltip when hovered and
# switches its look when clicked, and the quit button ends the game with 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
SCRIPT="$WORK/res_zarvok/scripts/load_res.lua"

window_origin() {
    eval "$(xdotool getwindowgeometry --shell "$GAME_WIN")"
}

# Crops window rectangle $2 (WxH+X+Y, window coordinates) of a fresh
# screenshot into $1.
shot_region() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$2"
    screenshot "$WORK/full.png"
    convert "$WORK/full.png" -crop "${w}x${h}+$((X + x))+$((Y + y))" +repage "$1"
}

pixels_differing() {
    compare -metric AE "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 }' || true
}

brightest() {
    convert "$1" -colorspace gray -format "%[fx:maxima.r]" info:
}

click_at() {
    xdotool mousemove --window "$GAME_WIN" "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
}

# The band of the title screen that holds the Chinese line (zh24 at y 90).
LINE_BAND="400x34+180+86"

start_game
window_origin
sleep 0.5
shot_region "$WORK/line.png" "$LINE_BAND"
awk -v b="$(brightest "$WORK/line.png")" 'BEGIN { exit !(b > 0.8) }' ||
    fail "nothing bright where the title screen's Chinese line goes"
shot_region "$WORK/name.png" "200x30+280+50"
awk -v b="$(brightest "$WORK/name.png")" 'BEGIN { exit !(b > 0.8) }' ||
    fail "the game's name is not shown"

# The music button in the bottom-left corner (32 x 32 at (16, kHeight - 48)):
# its tooltip appears after the delay above the sound effects' row (top at
# kHeight - 126), leaving the button and both volume rows in sight.
MUSIC_BUTTON="40x40+12+468"
shot_region "$WORK/music_on.png" "$MUSIC_BUTTON"
xdotool mousemove --window "$GAME_WIN" 32 488
sleep 1.3
shot_region "$WORK/tooltip.png" "120x24+20+398"
tip=$(convert "$WORK/tooltip.png" -format "%[fx:round(255*mean.b)] %[fx:round(255*mean.r)]" info:)
read -r blue red <<<"$tip"
[ "$blue" -gt 150 ] && [ "$red" -lt 150 ] || fail "no tooltip above the music button (mean blue $blue, red $red)"
for row in "80x16+56+432" "80x16+56+480"; do
    shot_region "$WORK/row.png" "$row"
    read -r blue red <<<"$(convert "$WORK/row.png" -format "%[fx:round(255*mean.b)] %[fx:round(255*mean.r)]" info:)"
    [ "$blue" -lt 150 ] || fail "the music tooltip covers the volume row at $row (mean blue $blue)"
done

# Waits up to 3 s for the music button to look as in music_on.png ($1 "same")
# or not ($1 "other"); an idle title screen may show a change only at its
# next redraw, at most a second later.
wait_music_button() {
    local i differing
    for i in $(seq 1 12); do
        sleep 0.25
        shot_region "$WORK/music_now.png" "$MUSIC_BUTTON"
        differing=$(pixels_differing "$WORK/music_on.png" "$WORK/music_now.png")
        if [ "$1" = "other" ] && [ "$differing" -gt 20 ]; then
            return 0
        fi
        if [ "$1" = "same" ] && [ "$differing" -lt 20 ]; then
            return 0
        fi
    done
    return 1
}
click_at 32 488
xdotool mousemove --window "$GAME_WIN" 380 100
sleep 0.5
wait_music_button other || fail "the music button did not switch its look"
click_at 32 488
xdotool mousemove --window "$GAME_WIN" 380 100
sleep 0.5
wait_music_button same || fail "a second click did not bring the music button back"

# The quit button in the bottom-right corner.
click_at 728 488
wait_exit 20
[ "$EXIT_STATUS" = "0" ] || fail "the quit button ended the game with status $EXIT_STATUS"
expect_no_assertion
[ ! -s "$WORK/stderr.txt" ] || ! grep -v "vertical sync" "$WORK/stderr.txt" | grep -q . ||
    fail "the shipped interface wrote to standard error: $(head -n 3 "$WORK/stderr.txt")"

# Another text registered first under "title_zh" (the first one wins) changes
# the pixels of that line: the line is the display string, not an image.
LC_ALL=C sed -i '/^StringManager.AddString("title_zh"/i StringManager.AddString("title_zh", "Zarvok Zarvok Zarvok", "zh24", 24)' "$SCRIPT"
rm -f "$WORK/zarvok.log"
start_game
window_origin
sleep 0.5
shot_region "$WORK/line_other.png" "$LINE_BAND"
changed=$(pixels_differing "$WORK/line.png" "$WORK/line_other.png")
[ "$changed" -gt 200 ] || fail "another title_zh text changed only $changed pixels"
quit_game
expect_no_assertion
echo "shipped interface: all checks passed"
