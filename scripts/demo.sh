#!/usr/bin/env bash
# Runs inside an X server: starts the game, begins a round with Space, moves
# the player a little, saves a screenshot of the window after a few waves, then
# quits with Escape. Arguments: the game binary, the PNG path, and optionally
# a second PNG path for a screenshot of the title screen before the round.
# packaging/screenshots/ was made with it, for a player without records and
# in English:
#   XDG_DATA_HOME=$(mktemp -d) LC_ALL=en_US.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" \
#       scripts/demo.sh build/release/zarvok packaging/screenshots/round.png \
#       packaging/screenshots/title.png
set -euo pipefail
GAME="$1"
SHOT="$2"
TITLE_SHOT="${3:-}"
"$GAME" >/dev/null &
PID=$!
WIN=$(xdotool search --sync --name "." | head -n 1)
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 1
eval "$(xdotool getwindowgeometry --shell "$WIN")"
if [ -n "$TITLE_SHOT" ]; then
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$TITLE_SHOT"
fi
xdotool keydown space; sleep 0.1; xdotool keyup space
sleep 6
xdotool keydown Left; sleep 0.4; xdotool keyup Left
sleep 1.5
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$SHOT"
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
wait "$PID"
