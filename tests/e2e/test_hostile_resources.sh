#!/usr/bin/env bash
# Resource folders written carelessly or with ill intent: forged sound and
# image headers, a missing bullet image over a whole round, a title of
# megabytes, a title in code page 936 and a symbolic link where the log goes.
# Each starts, plays, quits with status 0, and says what it refused in one
# line, never in assertion lines.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Waits up to $2 seconds for standard output (where the log lines appear too)
# to hold the line $1.
wait_out() {
    local line="$1" limit="${2:-20}" i
    for i in $(seq 1 $((limit * 10))); do
        grep -qxF "$line" "$WORK/stdout.txt" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "line '$line' did not appear on standard output within $limit s"
}

# A fresh copy of the resources, many bullets a wave so a round ends soon.
fresh() {
    rm -rf "$WORK/res_zarvok" "$WORK/zarvok.log" "$WORK/stdout.txt" "$WORK/stderr.txt"
    e2e_copy_resources
    echo "kBaseBulletNumber = 400" >>"$WORK/res_zarvok/scripts/cfg.lua"
}

# The top-level window whose UTF-8 title (_NET_WM_NAME) is $1 exactly: the
# plain WM_NAME holds Latin-1 only, so a Chinese title is found here.
window_by_utf8_title() {
    local id
    for id in $(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*'); do
        if [ "$(xprop -id "$id" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]; then
            echo "$id"
            return 0
        fi
    done
}

# Starts the game, waits for the window titled $1 (a regular expression
# over the plain title, or with $2 = utf8 the exact UTF-8 title), plays one
# round until the player dies, and quits.
play_round() {
    (cd "$WORK" && exec "$GAME" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
    GAME_PID=$!
    local i
    GAME_WIN=""
    for i in $(seq 1 300); do
        if [ "${2:-}" = "utf8" ]; then
            GAME_WIN=$(window_by_utf8_title "$1" || true)
        else
            GAME_WIN=$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)
        fi
        [ -n "$GAME_WIN" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited before its window opened"
        sleep 0.1
    done
    [ -n "$GAME_WIN" ] || fail "no window titled $1 appeared"
    xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || xdotool windowfocus "$GAME_WIN"
    wait_out "begin game loop" 20
    tap_key space
    wait_out "begin playing" 20
    wait_out "player died" 60
    quit_game
    expect_no_assertion
}

# Fails unless standard error holds exactly $2 lines holding the text $1.
expect_told() {
    local count
    count=$(grep -cF -- "$1" "$WORK/stderr.txt" || true)
    [ "$count" = "$2" ] || fail "'$1' told $count times, not $2"
}

# Forged headers: a WAV whose data chunk declares 4 GB, a FLAC whose header
# declares 2^36 samples of 8 channels (both 42 to 44 bytes), a PNG that
# declares 16384 x 16384 pixels, a 105-byte HDR whose run-length coded line
# runs past its end, and a 54-byte BMP icon that declares 8192 x 8192.
fresh
printf 'RIFF\x24\x00\x00\xf0WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00\x02\x00\x10\x00data\xf0\xff\xff\xff' \
    >"$WORK/res_zarvok/sounds/explosion.wav"
{
    printf 'fLaC\x80\x00\x00\x22\x10\x00\x10\x00\x00\x00\x00\x00\x00\x00'
    printf '\x0a\xc4\x4e\xff\xff\xff\xff\xff'
    head -c 16 /dev/zero
} >"$WORK/res_zarvok/sounds/new_packet.wav"
python3 - "$WORK/res_zarvok/images/players.png" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[16:24] = struct.pack(">II", 16384, 16384)
open(path, "wb").write(data)
PY
python3 - "$WORK/res_zarvok/images/packet.png" "$WORK/res_zarvok/icons/zarvok_64.png" <<'PY'
import struct, sys
hdr = b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8192 +X 8192\n" + b"\x02\x02\x20\x00\x02\x02"
open(sys.argv[1], "wb").write(hdr + b"\0" * (105 - len(hdr)))
bmp = bytearray(54)
bmp[0:2] = b"BM"
struct.pack_into("<I", bmp, 10, 54)
struct.pack_into("<IiiHH", bmp, 14, 40, 8192, 8192, 1, 24)
open(sys.argv[2], "wb").write(bytes(bmp))
PY
play_round '^Zarvok$'
expect_told "sound file res_zarvok/sounds/explosion.wav declares 4294967280 bytes of samples in a file of 44 bytes; using silence" 1
expect_told "sound file res_zarvok/sounds/new_packet.wav declares 549755813880 samples in a file of 42 bytes" 1
expect_told "image file res_zarvok/images/players.png declares 16384 x 16384 pixels" 1
expect_told "image file res_zarvok/images/packet.png holds a run-length packet that does not fit its line; using a black square" 1
expect_told "icon file res_zarvok/icons/zarvok_64.png declares 8192 x 8192 pixels, more than the 1024 x 1024 an image may have; the window has no icon" 1

# No bullet image: every bullet of the round asks for it, and it is told once.
fresh
sed -i '/images\/bullet.png/d' "$WORK/res_zarvok/scripts/load_res.lua"
play_round '^Zarvok$'
expect_told 'no image named "bullet" was loaded; using a black square' 1

# A title of 30 MB is cut to 256 bytes with a message; the window opens.
fresh
echo 'kTitle = string.rep("Zarvok", 5e6)' >>"$WORK/res_zarvok/scripts/cfg.lua"
play_round "^$(printf 'Zarvok%.0s' $(seq 1 42))Zarv\$"
expect_told "configuration key kTitle is 30000000 bytes long, more than the 256 a title may have; using its first 256 bytes" 1

# A title in code page 936 shows its Chinese characters.
fresh
printf 'kTitle = "\xd6\xd0\xce\xc4 Zarvok"\n' >>"$WORK/res_zarvok/scripts/cfg.lua"
play_round '中文 Zarvok' utf8

# A symbolic link at the log's place: its target stays untouched.
fresh
echo "keep me" >"$WORK/precious.txt"
ln -s "$WORK/precious.txt" "$WORK/zarvok.log"
play_round '^Zarvok$'
[ "$(cat "$WORK/precious.txt")" = "keep me" ] || fail "the log's symbolic link was followed"
[ -L "$WORK/zarvok.log" ] || fail "the log's symbolic link was replaced"
expect_told "the log file zarvok.log is a symbolic link; it is not followed" 1
