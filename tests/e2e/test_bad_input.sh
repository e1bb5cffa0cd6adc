#!/usr/bin/env bash
# Bad input, end to end: for each broken resource folder, script, file or
# working directory the real game reaches "begin game loop", starts a round,
# ends with status 0 on a released Escape, and standard error names the
# problem in plain words. Prints one table row per case.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

RES="$WORK/res_zarvok"
ROWS=()
FAILED=0

# Where the log lines can be read: zarvok.log, or standard output when the
# log file cannot be written (the console gets every line too).
LOG_SOURCE="$WORK/zarvok.log"

wait_line() {
    local line="$1" limit="${2:-20}" i
    for i in $(seq 1 $((limit * 10))); do
        if [ -f "$LOG_SOURCE" ] && grep -qxF "$line" "$LOG_SOURCE"; then
            return 0
        fi
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Starts the game in $WORK, waits for its window and for "begin game loop".
start_quietly() {
    (cd "$WORK" && exec "$GAME" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
    GAME_PID=$!
    local i
    GAME_WIN=""
    for i in $(seq 1 200); do
        GAME_WIN=$(xdotool search --name "^Zarvok\$" 2>/dev/null | head -n 1 || true)
        [ -n "$GAME_WIN" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    [ -n "$GAME_WIN" ] || return 1
    xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || xdotool windowfocus "$GAME_WIN"
    wait_line "begin game loop" 30
}

# Runs one case: $1 its name, $2 the text standard error must hold, then the
# command that breaks the fresh copy of the resources (run in $WORK).
run_case() {
    local name="$1" expected="$2"
    shift 2
    rm -rf "$WORK/res_zarvok" "$WORK/zarvok.log" "$WORK/stdout.txt" "$WORK/stderr.txt" \
        "$XDG_STATE_HOME"
    e2e_copy_resources
    LOG_SOURCE="$WORK/zarvok.log"
    (cd "$WORK" && "$@")
    # When a folder stands where the log file goes, read the log lines on
    # standard output, where they appear as well.
    [ ! -d "$WORK/zarvok.log" ] || LOG_SOURCE="$WORK/stdout.txt"
    # Without res_zarvok/ in the working directory the log goes to the state
    # folder.
    [ -d "$WORK/res_zarvok" ] || LOG_SOURCE="$XDG_STATE_HOME/zarvok/zarvok.log"

    local loop="no" round="no" status="-" message="no"
    if start_quietly; then
        loop="yes"
        tap_key space
        wait_line "begin playing" 10 && round="yes"
        sleep 0.5
        tap_key Escape
        wait_exit 20
        status="$EXIT_STATUS"
    fi
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -9 "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
        GAME_PID=""
    fi
    # Every line of $expected must be on standard error.
    message="yes"
    local line
    while IFS= read -r line; do
        grep -qF -- "$line" "$WORK/stderr.txt" 2>/dev/null || message="no"
    done <<<"$expected"
    # Sanitizer builds: any report fails the case.
    if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$WORK/stderr.txt"; then
        message="no"
    fi
    ROWS+=("$(printf '| %-24s | %-4s | %-5s | %-6s | %-3s | %s |' "$name" "$loop" "$round" \
        "$status" "$message" "$(head -n 1 <<<"$expected")")")
    if [ "$loop" != "yes" ] || [ "$round" != "yes" ] || [ "$status" != "0" ] ||
        [ "$message" != "yes" ]; then
        FAILED=1
        echo "--- case $name failed; standard error:" >&2
        tail -n 30 "$WORK/stderr.txt" >&2 || true
        echo "--- log:" >&2
        tail -n 10 "$LOG_SOURCE" >&2 || true
    fi
}

# The breakers, each run in $WORK on a fresh copy of the resources.
corrupt_png() {
    head -c 60 "$ROOT/res_zarvok/images/players.png" >res_zarvok/images/players.png
    printf 'this is no picture' >>res_zarvok/images/players.png
}
cut_ogg() { head -c "$1" "$ROOT/res_zarvok/musics/bg.ogg" >res_zarvok/musics/bg.ogg; }
empty_script() { : >res_zarvok/scripts/load_res.lua; }
binary_script() { head -c 300 "$ROOT/res_zarvok/images/bullet.png" >res_zarvok/scripts/load_res.lua; }
compiled_script() { printf '\033LuaQ\000\001\004\010\004\010\000junk' >res_zarvok/scripts/load_res.lua; }
error_first_line() {
    { echo 'error("broken on purpose")'; cat "$ROOT/res_zarvok/scripts/load_res.lua"; } \
        >res_zarvok/scripts/load_res.lua
}
no_resources() { rm -rf res_zarvok; }
wrong_types() {
    cat >res_zarvok/scripts/cfg.lua <<'LUA'
kWidth = "wide"
kHeight = {}
kTitle = {}
kResDir = true
kPlayerSpeed = "fast"
kBulletSpeed = print
kBaseBulletNumber = {1}
LUA
}
unwritable_log() { mkdir zarvok.log; }
bad_gbk() {
    # A text and a character set with bytes that are no code page 936:
    # a lead byte before a quote mark, a lone 0xFF, a lead byte at the end.
    printf 'StringManager.AddString("bad_zh", "\xd6\xd0\xff\x81", "zh16", 16)\n' \
        >>res_zarvok/scripts/load_res.lua
    printf 'CharsetManager.AddCharset("bad_set", "\xce\xc4\x80\xfe")\n' \
        >>res_zarvok/scripts/load_res.lua
}
sound_folder() { rm res_zarvok/sounds/explosion.wav && mkdir res_zarvok/sounds/explosion.wav; }
music_folder() { rm res_zarvok/musics/bg.ogg && mkdir res_zarvok/musics/bg.ogg; }
# Named pipes: opening one for reading waits for a writer that never comes.
image_pipe() { rm res_zarvok/images/bullet.png && mkfifo res_zarvok/images/bullet.png; }
font_pipe() {
    rm res_zarvok/fonts/wqy-microhei-subset.ttf && mkfifo res_zarvok/fonts/wqy-microhei-subset.ttf
}

# The line of the shipped resource script that loads $1 (a file under res_zarvok/).
line_of() { grep -nF "\"$1\"" "$ROOT/res_zarvok/scripts/load_res.lua" | head -n 1 | cut -d: -f1; }

run_case "corrupt PNG" \
    "zarvok: res_zarvok/scripts/load_res.lua:$(line_of images/players.png): ImageManager.LoadImage: image file res_zarvok/images/players.png could not be loaded; using a black square" \
    corrupt_png
run_case "Ogg cut in its headers" \
    "zarvok: music file res_zarvok/musics/bg.ogg could not be read (not a WAV, Ogg Vorbis or FLAC sound the game can play); playing without music" \
    cut_ogg 1500
run_case "Ogg cut after headers" \
    "zarvok: music file res_zarvok/musics/bg.ogg holds no sound (cut short?)" cut_ogg 5000
run_case "empty script" 'zarvok: no image named "start" was loaded; using a black square' \
    empty_script
run_case "binary script" "zarvok: script res_zarvok/scripts/load_res.lua failed: " binary_script
run_case "precompiled script" \
    "load_res.lua failed: it is a precompiled chunk, not script text" compiled_script
run_case "error at first line" \
    "zarvok: script res_zarvok/scripts/load_res.lua failed: res_zarvok/scripts/load_res.lua:1: broken on purpose" \
    error_first_line
run_case "no resource folder" \
    "zarvok: the resource folder res_zarvok/ is missing; the game starts without its resources
cannot open res_zarvok/scripts/cfg.lua" no_resources
run_case "cfg.lua wrong types" "$(for key in kWidth kHeight kPlayerSpeed kBulletSpeed; do
    echo "zarvok: configuration key $key is missing or not a number; using the default"
done
echo 'zarvok: configuration key kTitle is missing or not a string; using the default "Zarvok"'
echo 'zarvok: configuration key kResDir is missing or not a string; using the default "res_zarvok/"'
echo "zarvok: configuration key kBaseBulletNumber is missing or not a number; using the default 0")" \
    wrong_types
run_case "log cannot be written" \
    "zarvok: the log file zarvok.log cannot be written" unwritable_log
# The two lines bad_gbk appends follow the shipped script's last line.
shipped_lines=$(wc -l <"$ROOT/res_zarvok/scripts/load_res.lua")
run_case "Chinese text, bad bytes" \
    "zarvok: res_zarvok/scripts/load_res.lua:$((shipped_lines + 1)): StringManager.AddString: the text of \"bad_zh\" holds bytes that are not valid code page 936
zarvok: res_zarvok/scripts/load_res.lua:$((shipped_lines + 2)): CharsetManager.AddCharset: character set \"bad_set\" holds bytes that are not valid code page 936" \
    bad_gbk
run_case "sound file is a folder" \
    "zarvok: res_zarvok/scripts/load_res.lua:$(line_of sounds/explosion.wav): SoundbufManager.LoadSoundbuf: sound file res_zarvok/sounds/explosion.wav is missing or not a file; using silence" \
    sound_folder
run_case "music file is a folder" \
    "zarvok: music file res_zarvok/musics/bg.ogg is missing or not a file; playing without music" \
    music_folder
run_case "image file is a pipe" \
    "zarvok: res_zarvok/scripts/load_res.lua:$(line_of images/bullet.png): ImageManager.LoadImage: image file res_zarvok/images/bullet.png is not a regular file (a folder, pipe or device); using a black square" \
    image_pipe
run_case "font file is a pipe" \
    "zarvok: res_zarvok/scripts/load_res.lua:$(line_of fonts/wqy-microhei-subset.ttf): FontManager.LoadFont: font file res_zarvok/fonts/wqy-microhei-subset.ttf is not a regular file (a folder, pipe or device); the font \"zh24\" has no glyphs and its texts show nothing" \
    font_pipe

echo "| case                     | loop | round | status | msg | message on standard error |"
echo "|--------------------------|------|-------|--------|-----|---------------------------|"
printf '%s\n' "${ROWS[@]}"
[ "$FAILED" -eq 0 ] || fail "some bad-input cases failed (see above)"
echo "bad input: all cases passed"
