// The donate button's action: opening the donation page in the user's browser.
#ifndef ZARVOK_GAME_DONATE_H
#define ZARVOK_GAME_DONATE_H

class UIWidget;

// Click handler of the donate button: asks the desktop to open the donation
// page (kDonateUrl, game/settings/config.h) with `xdg-open`, started directly (no shell) and not
// waited for. The opener starts with only standard input, output and error, the latter two on
// /dev/null. A failure to start it is one line on standard error; the game goes on.
void OnDonateClicked(UIWidget* widget);

// Reaps the openers that have finished, so none is left as a zombie; cheap
// when none is pending. An opener that failed (a status other than 0, or a
// signal) is one line on standard error. Called once a frame by the world.
void ReapDonateOpeners();

// The number of openers started and not yet reaped.
int PendingDonateOpeners();

#endif  // ZARVOK_GAME_DONATE_H
