#!/usr/bin/env bash
# The music button and the mute as a player sees them. A quick click (the
# press and the release within one frame, as a touchpad tap sends them) on
# the music button switches the music off and on again, each time; M crosses
# out the music button and both volume rows, and a mute kept from the last
# run shows from the start; M again clears the crossing out.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"

e2e_copy_resources
# A low cap makes a press and a release sent together land in one frame.
printf 'kFrameLimit = 15\n' >> "$WORK/res_zarvok/scripts/cfg.lua"

# Pixels of window rectangle $1 (WxH+X+Y) that are the red of the muted sign.
red_pixels() {
    local shot="$WORK/region.png" w h x y
    IFS='x+' read -r w h x y <<<"$1"
    window_shot "$WORK/window.png"
    convert "$WORK/window.png" -crop "${w}x${h}+${x}+${y}" +repage "$shot"
    convert "$shot" -fx "(r > 0.7 && g < 0.45 && b < 0.45) ? 1 : 0" \
        -format "%[fx:round(mean * w * h)]" info:
}
MUSIC_BUTTON="32x32+16+472"
MUSIC_ROW="78x16+56+480"
EFFECTS_ROW="78x16+56+432"

music_volume() { saved_number zarvok.musicVolume; }

start_game
xdotool mousemove --window "$GAME_WIN" 32 488
sleep 0.5
for state in 0 50 0 50; do
    xdotool click 1
    # Saved data is written at most every half second.
    sleep 1
    [ "$(music_volume)" = "$state" ] ||
        fail "a quick click left the music volume at '$(music_volume)', expected $state"
done
xdotool mousemove --window "$GAME_WIN" 380 100
sleep 0.3
for region in "$MUSIC_BUTTON" "$MUSIC_ROW" "$EFFECTS_ROW"; do
    [ "$(red_pixels "$region")" -lt 5 ] || fail "$region is crossed out before any mute"
done
tap_key m
sleep 0.5
for region in "$MUSIC_BUTTON" "$MUSIC_ROW" "$EFFECTS_ROW"; do
    [ "$(red_pixels "$region")" -gt 20 ] || fail "$region is not crossed out while muted"
done
quit_game

# The next run starts muted, and shows it.
rm -f "$WORK/zarvok.log"
start_game
sleep 0.3
for region in "$MUSIC_BUTTON" "$MUSIC_ROW" "$EFFECTS_ROW"; do
    [ "$(red_pixels "$region")" -gt 20 ] || fail "$region is not crossed out after a restart"
done
tap_key m
sleep 0.5
for region in "$MUSIC_BUTTON" "$MUSIC_ROW" "$EFFECTS_ROW"; do
    [ "$(red_pixels "$region")" -lt 5 ] || fail "$region stays crossed out after unmuting"
done
expect_no_assertion
quit_game
echo "music button: all checks passed"
