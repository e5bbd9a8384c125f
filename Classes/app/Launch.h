#pragma once

// How a host starts the game and tells it of its life. The host first installs its engine::Host, opens the stores and
// fills in `deployment()`; afterwards it runs the frames through engine::Director.

/// Starts the game on a drawing surface of this many pixels. Later calls do nothing.
void launchGame(int width, int height);

void sendGameToBackground();
/// Does nothing unless the game is in the background.
void bringGameToForeground();

/// Ends the game, so that the process can exit, or launch it afresh.
void shutDownGame();
