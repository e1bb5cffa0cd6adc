#!/usr/bin/env bash
# Pausing a round: a released P, and the window losing the focus, freeze the
# round (the picture stays the same over a second and nothing hits the
# player) until P, Space or Return is released; P does nothing on the title.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/layout.sh"
e2e_copy_resources
start_game

# Pixels that differ between two window shots.
differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# The round stands still for a second: the same picture, no hit.
expect_frozen() {
    local name="$1" deaths
    deaths=$(count_log "player died")
    window_shot "$WORK/$name-1.png"
    sleep 1
    window_shot "$WORK/$name-2.png"
    [ "$(differing "$WORK/$name-1.png" "$WORK/$name-2.png")" = "0" ] ||
        fail "$name: the round moved while paused"
    [ "$(count_log "player died")" = "$deaths" ] || fail "$name: the player was hit while paused"
}

# The round moves again: the picture changes within 0.3 s.
expect_moving() {
    local name="$1"
    window_shot "$WORK/$name-1.png"
    sleep 0.3
    window_shot "$WORK/$name-2.png"
    [ "$(differing "$WORK/$name-1.png" "$WORK/$name-2.png")" != "0" ] ||
        fail "$name: the round did not go on"
}

# A round in play with bullets in the window: a new round when the last one
# ended, then a wait for the bullets (the first come with the second wave,
# at 3 s).
round_with_bullets() {
    local seen="" i
    if [ "$(count_log "player died")" -ge "$(count_log "begin playing")" ]; then
        local rounds
        rounds=$(count_log "begin playing")
        tap_key space
        wait_log_count "begin playing" $((rounds + 1)) 10 "no new round started"
    fi
    for i in $(seq 1 60); do
        window_shot "$WORK/waiting.png"
        if [ "$("$PROBE" count "$WORK/waiting.png" bullet 0 0 760 520)" -gt 20 ]; then
            seen=yes
            break
        fi
        sleep 0.2
    done
    [ -n "$seen" ] || fail "no bullets came into the window"
}

# Waits up to 5 s for the pause to show: the shade over a paused round dims
# every bullet below the bullet colour. On a loaded machine (the sanitizer
# build beside another test) a frame can take long enough that the key or
# the focus is answered late, and two equal pictures do not yet mean a pause.
wait_shaded() {
    local i
    for i in $(seq 1 25); do
        window_shot "$WORK/shade.png"
        [ "$("$PROBE" count "$WORK/shade.png" bullet 0 0 760 520)" = "0" ] && return 0
        sleep 0.2
    done
    return 1
}

# Pauses the round with a released P and checks it stands still. A bullet may
# hit the player between the check for bullets and the key (more so on a
# loaded machine): P then lands on the fail screen, where it does nothing,
# and the round behind it goes on. Such a try starts a new round and pauses
# again; a hit after the pause took effect still fails expect_frozen.
pause_with_p() {
    local name="$1" deaths try
    for try in 1 2 3; do
        round_with_bullets
        deaths=$(count_log "player died")
        tap_key p
        if wait_shaded && [ "$(count_log "player died")" = "$deaths" ]; then
            expect_frozen "$name"
            return
        fi
    done
    fail "$name: every round ended before P paused it"
}

# The focus back on the game's window.
give_focus_back() {
    xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || xdotool windowfocus "$GAME_WIN"
}

# Pauses the round by taking the focus away, with the same retries as
# pause_with_p: a round that ended just before the focus left has nothing to
# pause, so the focus comes back and another round is tried.
pause_by_focus() {
    local deaths try
    for try in 1 2 3; do
        round_with_bullets
        deaths=$(count_log "player died")
        take_focus_away
        if wait_shaded && [ "$(count_log "player died")" = "$deaths" ]; then
            return
        fi
        give_focus_back
        sleep 0.3
    done
    fail "losing the focus did not pause the round: every round ended before it"
}

# On the title screen P changes nothing: Space still starts at once.
tap_key p
sleep 0.3
tap_key space
wait_log "begin playing" 10

pause_with_p "paused by P"
tap_key p
expect_moving "resumed by P"

pause_by_focus
expect_frozen "paused by the focus"
# The focus back is not enough: the round waits for a key.
give_focus_back
sleep 0.3
expect_frozen "focus back"
tap_key Return
expect_moving "resumed by Return"

pause_with_p "paused again"
tap_key space
expect_moving "resumed by Space"

expect_no_assertion
quit_game
