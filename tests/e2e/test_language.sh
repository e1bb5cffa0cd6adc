#!/usr/bin/env bash
# The language of the shipped interface on the real game: with no language
# chosen (the suite's locale) the Chinese title lines, with an English locale
# the English ones, and kLanguage in the player's own configuration wins over
# the locale either way. Each run's title lines are compared in screenshots.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
USER_CFG="$XDG_CONFIG_HOME/zarvok/cfg.lua"
mkdir -p "$(dirname "$USER_CFG")"

# Starts the game with the locale variables $1 (LC_ALL) and $2 (LANG), shoots
# the title screen into $3 and quits.
shoot_title() {
    LC_ALL="$1" LANG="$2" start_game
    sleep 0.5
    local wx wy
    read -r wx wy < <(xdotool getwindowgeometry "$GAME_WIN" |
        sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
    screenshot "$WORK/root.png"
    convert "$WORK/root.png" -crop "760x520+$wx+$wy" +repage "$3"
    quit_game
    if grep -q "^zarvok: " "$WORK/stderr.txt"; then
        fail "messages on standard error: $(grep "^zarvok: " "$WORK/stderr.txt" | head -n 3)"
    fi
}

# Pixels that differ between $1 and $2 in the title lines (y 80 to 160).
lines_differ() {
    convert "$1" -crop "760x80+0+80" +repage "$WORK/a.png"
    convert "$2" -crop "760x80+0+80" +repage "$WORK/b.png"
    compare -metric AE -fuzz 10% "$WORK/a.png" "$WORK/b.png" null: 2>&1 |
        awk '{ printf "%d", $1 }' || true
}

shoot_title "C.UTF-8" "C.UTF-8" "$WORK/none.png"
shoot_title "" "en_GB.UTF-8" "$WORK/english.png"
shoot_title "" "zh_CN.UTF-8" "$WORK/chinese.png"
echo 'kLanguage = "zh"' >"$USER_CFG"
shoot_title "" "en_GB.UTF-8" "$WORK/key_zh.png"
echo 'kLanguage = "en"' >"$USER_CFG"
shoot_title "C.UTF-8" "C.UTF-8" "$WORK/key_en.png"

english=$(lines_differ "$WORK/none.png" "$WORK/english.png")
chinese=$(lines_differ "$WORK/none.png" "$WORK/chinese.png")
key_zh=$(lines_differ "$WORK/none.png" "$WORK/key_zh.png")
key_en=$(lines_differ "$WORK/english.png" "$WORK/key_en.png")
echo "title lines: English locale $english pixels from none chosen, Chinese locale $chinese;"
echo "  kLanguage zh under English $key_zh from none chosen, kLanguage en $key_en from English"
[ "$english" -ge 2000 ] || fail "an English locale does not change the title lines ($english)"
[ "$chinese" -lt 50 ] || fail "a Chinese locale does not show the Chinese lines ($chinese)"
[ "$key_zh" -lt 50 ] || fail "kLanguage \"zh\" does not win over an English locale ($key_zh)"
[ "$key_en" -lt 50 ] || fail "kLanguage \"en\" does not give the English lines ($key_en)"
expect_no_assertion
echo "language: locale and kLanguage choose the title lines"
