// SIGTERM, SIGINT and SIGHUP (a system shutting down, Ctrl+C in the terminal,
// the terminal closed) end the game as a released Escape does: the frame
// loop ends after the frame, the saved data is written, the log gets its last
// lines and the game exits with status 0.
//
// The handler only sets a flag (nothing else is safe inside a signal
// handler); App::DrainEvents reads it once a frame and closes the window.
#ifndef ZARVOK_GAME_APP_STOP_SIGNALS_H
#define ZARVOK_GAME_APP_STOP_SIGNALS_H

// Installs the handler for the three signals (restarting interrupted system
// calls, so a file being written is not cut short by one).
void InstallStopSignals();
// The signal that asked the game to stop, or 0 when none came.
int StopSignalReceived();
// Forgets a signal received (tests start each case without one).
void ClearStopSignal();

#endif  // ZARVOK_GAME_APP_STOP_SIGNALS_H
