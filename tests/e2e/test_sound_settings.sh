#!/usr/bin/env bash
# Sound settings kept between runs: M mutes all sound, the title screen's
# volume keys set the music and effects volumes, F11 full screen; the next
# run starts with all of them as they were left.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/layout.sh"
e2e_copy_resources
# The volumes as the resource script sees them when it runs, on standard
# output.
echo 'print("volumes " .. Game.GetMusicVolume() .. " " .. Game.GetSoundVolume())' \
    >> "$WORK/res_zarvok/scripts/load_res.lua"

# Saves are gathered and written at most twice a second: a value is on the
# disk within a second of its change.
saved() {
    local file
    file=$(save_file)
    [ -n "$file" ] || return 0
    awk -F '\t' -v key="$1" '$2 == key { print $3 }' "$file"
}

start_game
grep -qx "volumes 50 100" "$WORK/stdout.txt" || fail "default volumes: $(cat "$WORK/stdout.txt")"
tap_key m
sleep 1
[ "$(saved zarvok.muted)" = "true" ] || fail "M did not keep the mute"
# The music row's minus key twice, the effects row's once: each moves to the
# step below the one lit (music 50 lights three of five steps: 40, then 20;
# effects 100: 80).
click_window 64 488
click_window 64 488
click_window 64 440
sleep 1
[ "$(saved zarvok.musicVolume)" = "20" ] || fail "music volume kept: '$(saved zarvok.musicVolume)'"
[ "$(saved zarvok.soundVolume)" = "80" ] || fail "effects volume kept: '$(saved zarvok.soundVolume)'"
# The music switched off with its button keeps its level for switching on.
click_window 32 488
sleep 1
[ "$(saved zarvok.musicVolume)" = "0" ] || fail "music switched off not kept"
[ "$(saved zarvok.musicLevel)" = "20" ] || fail "music level not kept"
tap_key F11
sleep 1
[ "$(saved zarvok.fullScreen)" = "true" ] || fail "full screen not kept"
quit_game

rm -f "$WORK/zarvok.log"
start_game
grep -qx "volumes 0 80" "$WORK/stdout.txt" || fail "volumes not restored: $(cat "$WORK/stdout.txt")"
window_geometry
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
[ "${WIN_W}x${WIN_H}" = "$screen" ] || fail "not back in full screen: ${WIN_W}x${WIN_H} on $screen"
[ "$(saved zarvok.muted)" = "true" ] || fail "the mute was lost"
# M again unmutes, F11 goes back to the window; both kept.
tap_key m
tap_key F11
sleep 1
[ "$(saved zarvok.muted)" = "false" ] || fail "unmute not kept"
[ "$(saved zarvok.fullScreen)" = "false" ] || fail "the window not kept"
expect_no_assertion
quit_game
