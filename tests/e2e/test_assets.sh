#!/usr/bin/env bash
# The committed resource folder on the real game: the resource script runs to its end,
# every image, sound, font and the music load, the character set arrives intact from the
# GBK script, the names the game asks for are registered, and the title banner is drawn.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
RES="$WORK/res_zarvok"
SCRIPT="$RES/scripts/load_res.lua"

# Names the game fetches only later in a round (packets after ~10 s, the sounds on
# events) are checked in the script: each is loaded or registered under that name.
for name in bullet packet players explosion fail start donate; do
    grep -qE "ImageManager\.LoadImage\(.*\"images/$name\.png\", \"$name\"\)" "$SCRIPT" ||
        fail "the resource script does not load the image \"$name\""
done
for name in explosion new_packet got_packet; do
    grep -qE "SoundManager\.RegisterSound\(\"$name\", \"$name\"\)" "$SCRIPT" ||
        fail "the resource script does not register the sound \"$name\""
    grep -qE "SoundbufManager\.LoadSoundbuf\(.*\"sounds/$name\.wav\", \"$name\"\)" "$SCRIPT" ||
        fail "the resource script does not load the sound buffer \"$name\""
done

# Bullets from the first frames of a round, so that "bullet" is fetched too.
echo "kBaseBulletNumber = 30" >>"$RES/scripts/cfg.lua"

start_game
grep -qxF "ok res_zarvok/scripts/load_res.lua" "$WORK/zarvok.log" ||
    fail "the resource script did not run to its end"

# The title banner is drawn centred at (380, 442): its text is bright there.
read -r wx wy < <(xdotool getwindowgeometry "$GAME_WIN" |
    sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
sleep 0.5
screenshot "$WORK/title.png"
brightest=$(convert "$WORK/title.png" -crop "560x90+$((wx + 100))+$((wy + 397))" +repage \
    -colorspace gray -format "%[fx:maxima.r]" info:)
awk -v b="$brightest" 'BEGIN { exit !(b > 0.8) }' ||
    fail "the title banner is not visible (brightest grey $brightest)"

tap_key space
wait_log "begin playing" 10
sleep 1
quit_game

expect_no_assertion
if grep -qE "Failed to (load|open)" "$WORK/stderr.txt"; then
    fail "a resource did not load: $(grep -E "Failed to (load|open)" "$WORK/stderr.txt" | head -n 3)"
fi

# "AddCharset" echoes the stored set: the GBK bytes of the script's set, already in
# ascending order without repeats.
charset=$(LC_ALL=C sed -n 's/^CharsetManager\.AddCharset("ui", \[=\[\(.*\)\]=\])$/\1/p' "$SCRIPT")
[ -n "$charset" ] || fail "no character set \"ui\" in the resource script"
LC_ALL=C grep -qxF -- "$charset" "$WORK/stdout.txt" ||
    fail "standard output lacks the character set as the script gives it"

echo "assets: all checks passed"
