# Helpers for end-to-end runs of the real game binary under the suite's X
# server. Sourced by tests/e2e/test_*.sh, which receive the zarvok binary as
# $1 and the repository root as $2.
set -euo pipefail

GAME="$(realpath "$1")"
ROOT="$(realpath "$2")"
WORK="$(mktemp -d /tmp/zarvok-e2e.XXXXXX)"
GAME_PID=""
GAME_WIN=""
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# A game started without res_zarvok/ in its working directory logs to the
# user's state folder: keep that inside the test's own folder.
export XDG_STATE_HOME="$WORK/state"
# Saved data goes to the user's data folder: keep that inside too.
export XDG_DATA_HOME="$WORK/data"
# Nor is a player's own configuration read from the user's folders.
export XDG_CONFIG_HOME="$WORK/config"
# The game's language follows the locale: the one that chooses none, as the
# suite runs it (tests/CMakeLists.txt), also when a script is run by hand.
export LC_ALL=C.UTF-8

e2e_cleanup() {
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -9 "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
    if [ "${E2E_KEEP:-}" = "" ]; then
        rm -rf "$WORK"
    fi
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -f "$WORK/zarvok.log" ]; then
        echo "--- zarvok.log" >&2
        cat "$WORK/zarvok.log" >&2
    fi
    if [ -f "$WORK/stderr.txt" ]; then
        echo "--- standard error" >&2
        tail -n 40 "$WORK/stderr.txt" >&2
    fi
    exit 1
}

# Lays out the working folder with a copy of the repository's resources.
e2e_copy_resources() {
    cp -r "$ROOT/res_zarvok" "$WORK/"
}

# The log the game writes: zarvok.log of its working folder when that holds
# res_zarvok/, the one in the user's state folder otherwise (set GAME_LOG to
# that before starting the game from elsewhere).
GAME_LOG="$WORK/zarvok.log"

# Waits up to $3 seconds (default 20) for $GAME_LOG to hold the line $1 at
# least $2 times (default once).
wait_game_log() {
    local line="$1" least="${2:-1}" limit="${3:-20}" i
    for i in $(seq 1 $((limit * 10))); do
        [ -f "$GAME_LOG" ] && [ "$(grep -cxF "$line" "$GAME_LOG" || true)" -ge "$least" ] &&
            return 0
        sleep 0.1
    done
    fail "the log did not hold '$line' $least times within $limit s"
}

# Waits up to 20 s for a window titled $1 and sets GAME_WIN to it; fails when
# the game ends first.
wait_window() {
    local title="$1" i
    GAME_WIN=""
    for i in $(seq 1 200); do
        GAME_WIN=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1 || true)
        [ -n "$GAME_WIN" ] && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited before its window opened"
        sleep 0.1
    done
    fail "no window titled $title appeared"
}

# Waits up to 10 s for a window titled $1 other than the window $2 (F11 opens
# a new one), sets GAME_WIN to it and gives it the keyboard focus.
wait_new_window() {
    local title="$1" old="$2" i
    for i in $(seq 1 100); do
        GAME_WIN=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1 || true)
        [ -n "$GAME_WIN" ] && [ "$GAME_WIN" != "$old" ] && break
        sleep 0.1
    done
    [ -n "$GAME_WIN" ] && [ "$GAME_WIN" != "$old" ] || fail "no new window titled $title appeared"
    xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || xdotool windowfocus "$GAME_WIN"
}

# Starts the game from the folder $1 with the arguments after it, its
# standard output and error in $WORK/stdout.txt and $WORK/stderr.txt; waits
# for its window titled $GAME_TITLE (default Zarvok) to open and take the
# keyboard focus, and for "begin game loop" in $GAME_LOG.
launch_game() {
    local folder="$1"
    shift
    (cd "$folder" && exec "$GAME" "$@" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
    GAME_PID=$!
    wait_window "${GAME_TITLE:-Zarvok}"
    xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || xdotool windowfocus "$GAME_WIN"
    wait_game_log "begin game loop" 1 20
}

# Starts the game in $WORK and waits for its window (title $1, default Zarvok)
# to exist and take the keyboard focus.
start_game() {
    GAME_TITLE="${1:-Zarvok}" launch_game "$WORK"
}

# Presses and then releases a key (xdotool key name).
tap_key() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
}

# Waits up to $2 seconds (default 20) for the log to hold the line $1.
wait_log() {
    local line="$1" limit="${2:-20}" i
    for i in $(seq 1 $((limit * 10))); do
        if [ -f "$WORK/zarvok.log" ] && grep -qxF "$line" "$WORK/zarvok.log"; then
            return 0
        fi
        sleep 0.1
    done
    fail "log line '$line' did not appear within $limit s"
}

# How many times the log holds the line $1.
count_log() {
    grep -cxF "$1" "$WORK/zarvok.log" || true
}

# Waits up to $3 seconds for the log to hold the line $1 at least $2 times;
# fails with the message $4 otherwise.
wait_log_count() {
    local line="$1" least="$2" limit="$3" i
    for i in $(seq 1 $((limit * 10))); do
        [ "$(count_log "$line")" -ge "$least" ] && return 0
        sleep 0.1
    done
    fail "$4"
}

# Waits up to $1 seconds for the game to end; sets EXIT_STATUS to its status.
EXIT_STATUS=""
wait_exit() {
    local limit="${1:-20}" i
    for i in $(seq 1 $((limit * 10))); do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            EXIT_STATUS=0
            wait "$GAME_PID" || EXIT_STATUS=$?
            GAME_PID=""
            return 0
        fi
        sleep 0.1
    done
    fail "the game did not end within $limit s"
}

# Quits with a released Escape and checks the exit status is 0.
quit_game() {
    tap_key Escape
    wait_exit 20
    [ "$EXIT_STATUS" = "0" ] || fail "the game ended with status $EXIT_STATUS"
}

# Fails when standard error holds an assertion report.
expect_no_assertion() {
    if grep -q "assertion failed" "$WORK/stderr.txt"; then
        fail "assertion reported: $(grep "assertion failed" "$WORK/stderr.txt" | head -n 3)"
    fi
}

# Saves a screenshot of the whole screen to $1.
screenshot() {
    import -window root "$1"
}

# Sends the game's window the close request of a window manager; keys named
# as arguments (X key names) follow it, pressed and released, in one flush.
send_close_request() {
    "$(dirname "$GAME")/tests/zarvok_send_close" "$GAME_WIN" "$@"
}

# Takes the keyboard focus from the game's window (to the root window).
take_focus_away() {
    "$(dirname "$GAME")/tests/zarvok_focus_root"
}

# The saved-data file of the game run in $WORK (one resource folder), or ""
# before the first save.
save_file() {
    find "$XDG_DATA_HOME" -type f -name '*.save' 2>/dev/null | head -n 1
}

# The number saved under the key $1 in the saved-data file, or "" when none.
saved_number() {
    local file
    file=$(save_file)
    [ -n "$file" ] || return 0
    awk -F '\t' -v key="$1" '$1 == "n" && $2 == key { print $3 }' "$file"
}
