#!/usr/bin/env bash
# Runs inside an X server: starts the game, begins a round with Space, moves
# the player a little, saves a screenshot of the window after a few waves, then
# quits with Escape. Arguments: the game binary, the PNG path.
set -euo pipefail
GAME="$1"
SHOT="$2"
"$GAME" >/dev/null &
PID=$!
WIN=$(xdotool search --sync --name "." | head -n 1)
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 1
xdotool keydown space; sleep 0.1; xdotool keyup space
sleep 6
xdotool keydown Left; sleep 0.4; xdotool keyup Left
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$WIN")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$SHOT"
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
wait "$PID"
