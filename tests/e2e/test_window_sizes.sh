#!/usr/bin/env bash
# Other configured window sizes: the fail screen holds together around its
# image (each result beside its label, the donate button wholly visible and
# answering one click with one page), and at 1280 x 1000 bullets arrive from
# every side of the window.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"

fake_opener

# Bullet pixels in the four bands along the window's edges (corners left
# out), summed over screenshots taken 2 to 4.5 s into the round: too early for
# a bullet to have crossed the window, so a bullet near an edge came in there.
check_bullets_from_every_side() {
    local w="$WIN_W" h="$WIN_H" left=0 right=0 top=0 bottom=0 i shot
    for i in 1 2 3 4 5 6; do
        shot="$WORK/bullets$i.png"
        window_shot "$shot"
        left=$((left + $("$PROBE" count "$shot" bullet 0 200 100 $((h - 400)))))
        right=$((right + $("$PROBE" count "$shot" bullet $((w - 100)) 200 100 $((h - 400)))))
        top=$((top + $("$PROBE" count "$shot" bullet 200 40 $((w - 400)) 100)))
        bottom=$((bottom + $("$PROBE" count "$shot" bullet 200 $((h - 100)) $((w - 400)) 100)))
        sleep 0.3
    done
    echo "bullet pixels near the edges: left $left, right $right, top $top, bottom $bottom"
    [ "$left" -gt 0 ] && [ "$right" -gt 0 ] && [ "$top" -gt 0 ] && [ "$bottom" -gt 0 ] ||
        fail "bullets do not come in from every side (left $left, right $right, top $top, bottom $bottom)"
}

for size in 640x480 1000x750 1280x1000; do
    width=${size%x*}
    height=${size#*x}
    rm -rf "$WORK/res_zarvok" "$WORK/zarvok.log"
    e2e_copy_resources
    printf 'kWidth = %s\nkHeight = %s\nkBaseBulletNumber = 150\n' "$width" "$height" \
        >> "$WORK/res_zarvok/scripts/cfg.lua"
    start_game
    # Without a window manager nothing keeps a tall window on the screen.
    xdotool windowmove --sync "$GAME_WIN" 0 0 2>/dev/null || xdotool windowmove "$GAME_WIN" 0 0
    sleep 0.3
    window_geometry
    [ "${WIN_W}x${WIN_H}" = "$size" ] || fail "expected a $size window, got ${WIN_W}x${WIN_H}"
    tap_key space
    wait_log "begin playing" 20
    if [ "$size" = "1280x1000" ]; then
        sleep 2
        check_bullets_from_every_side
    fi
    wait_log "player died" 60
    sleep 1
    xdotool mousemove --window "$GAME_WIN" 1 1
    sleep 0.3
    window_shot "$WORK/fail_$size.png"
    [ -z "${E2E_KEEP:-}" ] || cp "$WORK/fail_$size.png" "/tmp/zarvok_fail_$size.png"
    check_fail_screen "$WORK/fail_$size.png" "$size"
    find_button "$WORK/fail_$size.png" "$size" apart
    before=$(opened)
    click_window "$BTN_X" "$BTN_Y"
    [ "$(opened)" = "$((before + 1))" ] ||
        fail "$size: one click on the donate button opened $(($(opened) - before)) pages"
    quit_game
    expect_no_assertion
done
echo "window sizes: all checks passed"
