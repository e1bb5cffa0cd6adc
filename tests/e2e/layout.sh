# Helpers for the end-to-end tests of the picture at other window sizes:
# screenshots of the game's window, the fail screen found in them, and clicks.
# Sourced after lib.sh.

PROBE="$(dirname "$GAME")/tests/zarvok_shot_probe"

# A fake xdg-open first on PATH records each page it is asked to open.
fake_opener() {
    mkdir -p "$WORK/bin"
    cat > "$WORK/bin/xdg-open" <<SH
#!/bin/sh
echo "\$*" >> "$WORK/opened.txt"
SH
    chmod +x "$WORK/bin/xdg-open"
    export PATH="$WORK/bin:$PATH"
    : > "$WORK/opened.txt"
}

opened() {
    wc -l < "$WORK/opened.txt"
}

# Reads the window's place and size into WIN_X, WIN_Y, WIN_W, WIN_H.
window_geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$GAME_WIN" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

# Saves the game's window, as the screen shows it, to $1.
window_shot() {
    window_geometry
    import -window root "$WORK/root.png"
    convert "$WORK/root.png" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$1"
}

# Moves the pointer away from the picture, then clicks the window pixel
# ($1, $2) with the left button, the press and the release in later frames.
click_window() {
    xdotool mousemove --window "$GAME_WIN" "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    sleep 0.5
}

# Checks the fail screen in the window shot $1: the fail image (found by its
# frame) has its 460 x 340 proportions, and each of the three results stands
# beside its label. Sets PANEL_L, PANEL_T, PANEL_R, PANEL_B and SCALE (the
# image's drawn size over its own).
check_fail_screen() {
    local shot="$1" name="$2" found
    found=$("$PROBE" panel "$shot") || fail "$name: no fail image in the screenshot"
    read -r PANEL_L PANEL_T PANEL_R PANEL_B <<< "$found"
    # The frame is drawn one pixel inside the image's edge.
    SCALE=$(awk -v l="$PANEL_L" -v r="$PANEL_R" 'BEGIN { printf "%.4f", (r - l + 3) / 460 }')
    local tall
    tall=$(awk -v t="$PANEL_T" -v b="$PANEL_B" 'BEGIN { printf "%.4f", (b - t + 3) / 340 }')
    awk -v a="$SCALE" -v b="$tall" 'BEGIN { exit !(a / b > 0.97 && a / b < 1.03) }' ||
        fail "$name: the fail image is drawn ${SCALE} wide and ${tall} high, not in proportion"
    # Image coordinates of the results: x from 239.7, tops at 248.8, 276.8,
    # 304.8, size 19, so the digits reach from 254 to 267 (28 lower for each
    # row) on the labels' baselines; the labels end left of x 232.
    local row count labels digit_top digit_bottom slack edge got want which
    px() { awk -v o="$1" -v s="$SCALE" -v v="$2" 'BEGIN { printf "%d", o - 1 + v * s }'; }
    sz() { awk -v s="$SCALE" -v v="$1" 'BEGIN { printf "%d", v * s }'; }
    slack=$(awk -v s="$SCALE" 'BEGIN { printf "%d", 2 + 1.5 * s }')
    for row in 0 1 2; do
        found=$("$PROBE" extent "$shot" white "$(px "$PANEL_L" 236)" \
            "$(px "$PANEL_T" $((243 + 28 * row)))" "$(sz 180)" "$(sz 32)") ||
            fail "$name: no result number beside label $((row + 1))"
        read -r _ digit_top _ digit_bottom <<< "$found"
        for edge in "$digit_top $((254 + 28 * row)) top" "$digit_bottom $((267 + 28 * row)) bottom"; do
            read -r got want which <<< "$edge"
            want=$(px "$PANEL_T" "$want")
            [ $((got - want)) -le "$slack" ] && [ $((want - got)) -le "$slack" ] ||
                fail "$name: result $((row + 1)) has its $which at y $got, its label's at $want"
        done
        labels=$("$PROBE" count "$shot" white "$(px "$PANEL_L" 20)" "$(px "$PANEL_T" $((249 + 28 * row)))" \
            "$(sz 212)" "$(sz 25)")
        [ "$labels" -eq 0 ] || fail "$name: white text over label $((row + 1))"
    done
    # Nothing white just above the first row or below the last one.
    count=$("$PROBE" count "$shot" white "$(px "$PANEL_L" 20)" "$(px "$PANEL_T" 205)" \
        "$(sz 420)" "$(sz 42)")
    [ "$count" -eq 0 ] || fail "$name: a result stands above the first label"
    count=$("$PROBE" count "$shot" white "$(px "$PANEL_L" 20)" "$(px "$PANEL_T" 334)" \
        "$(sz 420)" "$(sz 4)")
    [ "$count" -eq 0 ] || fail "$name: a result stands below the last label"
}

# Finds the donate button in the window shot $1 and checks it is wholly inside
# the window and, when $3 is "apart", clear of the fail image. Sets BTN_X and
# BTN_Y to its middle (window pixels).
find_button() {
    local shot="$1" name="$2" found l t r b
    found=$("$PROBE" button "$shot") || fail "$name: no donate button in the screenshot"
    read -r l t r b <<< "$found"
    # The golden face is found a few pixels inside the button's edge.
    [ "$l" -ge 2 ] && [ "$t" -ge 2 ] && [ "$r" -le $((WIN_W - 3)) ] && [ "$b" -le $((WIN_H - 3)) ] ||
        fail "$name: the donate button ($found) is not wholly inside the ${WIN_W}x${WIN_H} window"
    if [ "${3:-}" = "apart" ]; then
        [ "$t" -gt "$PANEL_B" ] || [ "$b" -lt "$PANEL_T" ] || [ "$l" -gt "$PANEL_R" ] ||
            [ "$r" -lt "$PANEL_L" ] || fail "$name: the donate button ($found) lies on the fail image"
    fi
    BTN_X=$(((l + r) / 2))
    BTN_Y=$(((t + b) / 2))
    echo "$name: fail image $PANEL_L,$PANEL_T-$PANEL_R,$PANEL_B (scale $SCALE), button $found"
}
