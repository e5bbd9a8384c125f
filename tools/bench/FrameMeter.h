#pragma once

#include <functional>
#include <vector>

#include "json/Json.h"

class HeadlessGame;

/// Plays frames and times them. A frame's own time is what the main thread spends on the update and the draw lists;
/// its whole time is that of the update and of drawing until the last pixel is there.
class FrameMeter {
public:
    /// Rasterises once, so that decoding the pictures is not counted.
    explicit FrameMeter(HeadlessGame& game);

    void playFrames(int count);
    /// What the player does first counts as part of the frame.
    void playFrame(const std::function<void()>& playerActs = [] {});
    /// own_ms_p50, own_ms_p99 and own_ms_max of any times.
    static engine::Json summary(const std::vector<double>& ownMs);
    /// own_ms_p50, own_ms_p99, own_ms_max and frame_ms_p99, and the quads and draw_calls of the fullest frame.
    engine::Json results() const;

private:
    HeadlessGame& game_;
    std::vector<double> ownMs_, wholeMs_;
    int quads_ = 0, drawCalls_ = 0;
};
