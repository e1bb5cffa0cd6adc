#!/usr/bin/env bash
# Script finalisers left at exit: they run when the game closes its
# interpreter, while every manager still holds what the resource script
# loaded, and the game ends with status 0 without any sanitizer report.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
cat >>"$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'

-- A miss during loading makes the once-only message set before the
-- finalisers run; then finalisers that call every manager function.
ImageManager.GetImage("missing during load")
local p = newproxy(true)
getmetatable(p).__gc = function() ImageManager.GetImage("x") end
keepAlive = p

local font = FontManager.GetFont("zh24")
local buffer = SoundbufManager.GetSoundbuf("explosion")
local bulletPath = kResDir .. "images/bullet.png"
local fontPath = kResDir .. "fonts/wqy-microhei-subset.ttf"
local soundPath = kResDir .. "sounds/explosion.wav"
local checks = newproxy(true)
getmetatable(checks).__gc = function()
    local results = {
        ImageManager.LoadImage(bulletPath, "bullet") == false,
        ImageManager.LoadImage(bulletPath, "late image") == true,
        pcall(function() ImageManager.GetImage("bullet"):SetSmooth(false) end),
        SoundbufManager.LoadSoundbuf(soundPath, "explosion") == false,
        SoundbufManager.GetSoundbuf("explosion") == buffer,
        SoundManager.RegisterSound("explosion", "other") == false,
        CharsetManager.AddCharset("ui", "abc") == false,
        FontManager.LoadFont(fontPath, "zh24", 24, "ui") == false,
        FontManager.GetFont("zh24") == font,
        StringManager.AddString("title", "again", "zh24", 24) == false,
        pcall(StringManager.GetString),
        type(Widget({name = "late"})) == "userdata",
    }
    local file = io.open("finalisers.txt", "w")
    for i, result in ipairs(results) do
        file:write(i, " ", tostring(result), "\n")
    end
    file:close()
end
keepChecks = checks
LUA

start_game
quit_game

[ -f "$WORK/finalisers.txt" ] || fail "the finalisers did not run"
expected=$(for i in $(seq 1 12); do echo "$i true"; done)
[ "$(cat "$WORK/finalisers.txt")" = "$expected" ] ||
    fail "finalisers met other managers than the loaded ones: $(tr '\n' ' ' <"$WORK/finalisers.txt")"
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$WORK/stderr.txt"; then
    fail "sanitizer report at exit"
fi
grep -q "after it was destroyed" "$WORK/stderr.txt" && fail "a destroyed manager was asked for"
# The only assertions are those of the two image names never loaded.
if grep "assertion failed" "$WORK/stderr.txt" | grep -vqxF "assertion failed: false (engine/image_mgr)"; then
    fail "unexpected assertion: $(grep "assertion failed" "$WORK/stderr.txt" | head -n 3)"
fi
tail -n 2 "$WORK/zarvok.log" | diff - <(printf 'end game loop\nend game\n') >/dev/null ||
    fail "the log does not end with 'end game loop', 'end game'"
echo "exit finalisers: all checks passed"
