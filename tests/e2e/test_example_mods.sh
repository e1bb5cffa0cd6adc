#!/usr/bin/env bash
# The example mods in examples/, played with --res from a folder of their own:
# each loads without a message, shows its own texts (screenshots), and plays
# rounds. scorekeeper: its title, counters and fail-screen results, and a best
# time kept from one run to the next. difficulty: a click on a menu button
# sets the difficulty and starts a round, on the title and the fail screen,
# and the choice is kept for the next run. From the second run on the game
# shows its best time on the title screen: neither mod runs into it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PLAY="$WORK/play"
STATE_LOG="$XDG_STATE_HOME/zarvok/zarvok.log"
GAME_LOG="$STATE_LOG"
mkdir -p "$PLAY"

# Starts example $1 with --res and waits for its window titled $2.
start_example() {
    local name="$1" title="$2"
    rm -f "$STATE_LOG"
    GAME_TITLE="$title" launch_game "$PLAY" --res "$ROOT/examples/$name"
    for line in "ok $ROOT/examples/$name/scripts/cfg.lua" \
        "ok $ROOT/examples/$name/scripts/load_res.lua"; do
        grep -qxF "$line" "$STATE_LOG" || fail "$name: the log lacks '$line'"
    done
    # A complete mod: nothing missing, nothing refused.
    if grep -q "^zarvok: " "$WORK/stderr.txt"; then
        fail "$name: messages on standard error: $(grep "^zarvok: " "$WORK/stderr.txt" | head -n 5)"
    fi
    eval "$(xdotool getwindowgeometry --shell "$GAME_WIN" | grep -E '^(X|Y)=')"
    sleep 0.5
}

# Waits up to 20 s for standard output to hold a line matching $1.
wait_stdout() {
    local i
    for i in $(seq 1 200); do
        grep -qE "$1" "$WORK/stdout.txt" && return 0
        sleep 0.1
    done
    fail "standard output lacks a line matching '$1': $(tail -n 5 "$WORK/stdout.txt")"
}

# Saves the game's window to $1.
shoot() {
    import -window root "$WORK/root.png"
    convert "$WORK/root.png" -crop "760x520+$X+$Y" +repage "$1"
}

# Pixels of $2 (within 10 %) in the rectangle $3 x $4 + $5 + $6 of picture $1.
colour_pixels() {
    convert "$1" -crop "${3}x${4}+${5}+${6}" +repage -fuzz 10% -fill black +opaque "$2" \
        -fill white -opaque "$2" -format "%[fx:round(mean*w*h)]" info:
}

# Pixels that differ between pictures $1 and $2 in the rectangle $3 x $4 + $5 + $6.
differing_pixels() {
    convert "$1" -crop "${3}x${4}+${5}+${6}" +repage "$WORK/a.png"
    convert "$2" -crop "${3}x${4}+${5}+${6}" +repage "$WORK/b.png"
    compare -metric AE -fuzz 10% "$WORK/a.png" "$WORK/b.png" null: 2>&1 |
        awk '{ printf "%d", $1 }' || true
}

# Moves onto window pixel ($1, $2), then presses and releases the left button
# in later frames.
click_at() {
    xdotool mousemove --window "$GAME_WIN" "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    sleep 0.3
    xdotool mousemove --window "$GAME_WIN" 380 500
}

# At least $2 pixels of the mod's colour $3 in rectangle $4 of $1, where the
# shipped screen $5 has fewer than a tenth of that.
expect_own_text() {
    local shot="$1" least="$2" colour="$3" what="$6" w h x y own shipped
    read -r w h x y <<<"$4"
    own=$(colour_pixels "$shot" "$colour" "$w" "$h" "$x" "$y")
    shipped=$(colour_pixels "$5" "$colour" "$w" "$h" "$x" "$y")
    echo "$what: $own pixels of $colour (the shipped screen: $shipped)"
    [ "$own" -ge "$least" ] || fail "$what: only $own pixels of the mod's colour"
    [ "$shipped" -lt $((least / 10)) ] || fail "$what: the shipped screen has $shipped such pixels"
}

# Pixels brighter than a tenth of white in the rectangle $2 x $3 + $4 + $5 of $1.
lit_pixels() {
    convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -colorspace gray -threshold 10% \
        -format "%[fx:round(mean*w*h)]" info:
}

# Where the game writes its best time on the title screen once a round is
# recorded ("Best time: ... s", grey, centred at y 165 to 185), with a margin.
BEST_BOX="240 30 260 160"
GREY="rgb(170,170,170)"

AMBER="rgb(255,196,64)"
SKY="rgb(120,210,255)"
REF="$ROOT/tests/data/screens"

# --- scorekeeper -----------------------------------------------------------
start_example scorekeeper "Zarvok Scorekeeper"
shoot "$WORK/sk_title.png"
expect_own_text "$WORK/sk_title.png" 800 "$AMBER" "360 50 200 45" "$REF/title.png" \
    "scorekeeper title heading"
expect_own_text "$WORK/sk_title.png" 300 "$AMBER" "300 30 230 148" "$REF/title.png" \
    "scorekeeper 'No best time yet'"
tap_key space
wait_game_log "begin playing" 1 20
sleep 1.5
shoot "$WORK/sk_play.png"
expect_own_text "$WORK/sk_play.png" 400 "$AMBER" "760 34 0 0" "$REF/play.png" \
    "scorekeeper counters"
# The game's own counters are hidden: no white text along the top.
white=$(colour_pixels "$WORK/sk_play.png" "rgb(255,255,255)" 760 34 0 0)
echo "white pixels along the top of the round: $white"
[ "$white" -lt 20 ] || fail "the game's own counters still show ($white white pixels)"
wait_game_log "player died" 1 90
sleep 2
shoot "$WORK/sk_fail.png"
expect_own_text "$WORK/sk_fail.png" 800 "$AMBER" "300 50 230 105" "$REF/fail.png" \
    "scorekeeper 'ROUND OVER'"
# The result numbers of the game are hidden: the panel's right half holds no
# white digits where the game writes them.
white=$(colour_pixels "$WORK/sk_fail.png" "rgb(255,255,255)" 150 80 385 335)
echo "white pixels where the game writes its results: $white"
[ "$white" -lt 20 ] || fail "the game's own results still show ($white white pixels)"
quit_game
grep -qE "^scorekeeper: round over after [0-9]+\.[0-9] s with [0-9]+ packets; best " \
    "$WORK/stdout.txt" || fail "the roundEnd handler did not run: $(tail -n 3 "$WORK/stdout.txt")"
ls "$XDG_DATA_HOME/zarvok/saves/" | grep -q . || fail "no saved data for the best time"

# A second run shows the best time kept by the first one.
start_example scorekeeper "Zarvok Scorekeeper"
shoot "$WORK/sk_title2.png"
changed=$(differing_pixels "$WORK/sk_title.png" "$WORK/sk_title2.png" 300 30 230 148)
echo "best-time line: $changed pixels changed from the first run"
[ "$changed" -ge 100 ] || fail "the title's best-time line did not change after a round"
unchanged=$(differing_pixels "$WORK/sk_title.png" "$WORK/sk_title2.png" 360 50 200 45)
[ "$unchanged" -lt 50 ] || fail "the title heading changed between runs ($unchanged pixels)"
# The mod hides the game's numbers, its best time included: nothing of the
# game's grey line runs into the mod's own best time.
read -r bw bh bx by <<<"$BEST_BOX"
grey=$(colour_pixels "$WORK/sk_title2.png" "$GREY" "$bw" "$bh" "$bx" "$by")
echo "second run: $grey pixels of the game's best-time grey under the mod's best time"
[ "$grey" -lt 10 ] || fail "the game's best time shows over the mod's second run ($grey pixels)"
quit_game
expect_no_assertion

# --- difficulty --------------------------------------------------------------
start_example difficulty "Zarvok Difficulty"
wait_stdout "^difficulty: Normal chosen$"
shoot "$WORK/df_title.png"
expect_own_text "$WORK/df_title.png" 800 "$SKY" "300 50 230 45" "$REF/title.png" \
    "difficulty heading"
differ=$(differing_pixels "$WORK/df_title.png" "$REF/title.png" 660 46 50 300)
echo "menu row: $differ pixels differ from the shipped title screen"
[ "$differ" -ge 3000 ] || fail "no menu buttons on the title screen ($differ pixels differ)"
# Hard, the right-hand button.
click_at 610 323
wait_stdout "^difficulty: Hard chosen$"
wait_game_log "begin playing" 1 20
wait_stdout "^difficulty: round starts with bullet speed 17, first wave 12$"
wait_game_log "player died" 1 90
sleep 1.5
shoot "$WORK/df_fail.png"
differ=$(differing_pixels "$WORK/df_fail.png" "$REF/fail.png" 380 34 190 44)
echo "fail-screen menu row: $differ pixels differ from the shipped fail screen"
[ "$differ" -ge 1500 ] || fail "no menu buttons on the fail screen ($differ pixels differ)"
# Easy, the left-hand button of the fail screen's row.
click_at 250 61
wait_stdout "^difficulty: Easy chosen$"
wait_game_log "begin playing" 2 20
wait_stdout "^difficulty: round starts with bullet speed 11, first wave 0$"
quit_game

# The choice is kept for the next run.
start_example difficulty "Zarvok Difficulty"
wait_stdout "^difficulty: Easy chosen$"
# The game now shows its best time, where the mod draws nothing: in the first
# run that place was empty.
shoot "$WORK/df_title2.png"
read -r bw bh bx by <<<"$BEST_BOX"
first=$(lit_pixels "$WORK/df_title.png" "$bw" "$bh" "$bx" "$by")
grey=$(colour_pixels "$WORK/df_title2.png" "$GREY" "$bw" "$bh" "$bx" "$by")
echo "best-time place: $first lit pixels in the first run, $grey grey ones in the second"
[ "$first" -eq 0 ] || fail "the mod draws where the game shows its best time ($first pixels)"
[ "$grey" -ge 30 ] || fail "no best time of the game in the second run ($grey grey pixels)"
tap_key Return
wait_game_log "begin playing" 1 20
wait_stdout "^difficulty: round starts with bullet speed 11, first wave 0$"
quit_game
expect_no_assertion
