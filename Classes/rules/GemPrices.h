// What gems buy. The game pays first and the server charges afterwards, so both must reach the very same figure.
#pragma once

/// The gems that finish a job with this many seconds left; at least 1.
int getGamfromTime(float seconds);

/// The gems that buy this much oil or iron; at least 1.
int getGamfromRes(float amount);
