/*
 * Steps the game frame by frame and collects two series of times, which results() condenses into
 * percentiles. The update and the building of the draw lists are timed on every frame, full
 * rasterising only on some.
 */
#include "FrameMeter.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "headless/HeadlessGame.h"
#include "render/Renderer.h"

using namespace engine;

namespace {

/// A software rasteriser empties the processor's caches, which would be charged to the next frame's own time.
constexpr size_t kRasteriseEvery = 4;

template <class Work>
double millisecondsOn(clockid_t clock, Work work) {
    timespec start, end;
    clock_gettime(clock, &start);
    work();
    clock_gettime(clock, &end);
    return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

// Takes the value at the rank rounded down, without interpolating: of 1200 sorted values, 99
// percent is index 1187 and 100 percent the last. No values give 0, as for frame_ms_p99 after
// fewer than four frames.
double percentile(std::vector<double> values, size_t percent) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return std::round(values[(values.size() - 1) * percent / 100] * 1000) / 1000;
}

}  // namespace

FrameMeter::FrameMeter(HeadlessGame& game) : game_(game) {
    game_.frame();
    game_.rasterise();
}

void FrameMeter::playFrames(int count) {
    while (count-- > 0) playFrame();
}

void FrameMeter::playFrame(const std::function<void()>& playerActs) {
    const double update = millisecondsOn(CLOCK_THREAD_CPUTIME_ID, [&] {
        playerActs();
        game_.step(Director::frameInterval());
    });
    ownMs_.push_back(update + millisecondsOn(CLOCK_THREAD_CPUTIME_ID, [] { Director::draw(false); }));

    // Both figures are taken together, so they describe the same frame; among equally full ones
    // the latest counts.
    if (const Renderer::Statistics drawn = Director::renderer().statistics(); drawn.quads >= quads_) {
        quads_ = drawn.quads;
        drawCalls_ = drawn.drawCalls;
    }
    if (ownMs_.size() % kRasteriseEvery == 0) {
        // The monotonic clock also counts waiting and work on other threads, which the main
        // thread's processor clock would miss.
        wholeMs_.push_back(update + millisecondsOn(CLOCK_MONOTONIC, [&] { game_.rasterise(); }));
    }
}

Json FrameMeter::summary(const std::vector<double>& ownMs) {
    return Json::object({{"own_ms_p50", percentile(ownMs, 50)},
                         {"own_ms_p99", percentile(ownMs, 99)},
                         {"own_ms_max", percentile(ownMs, 100)}});
}

Json FrameMeter::results() const {
    return summary(ownMs_)
        .set("frame_ms_p99", percentile(wholeMs_, 99))
        .set("quads", quads_)
        .set("draw_calls", drawCalls_);
}
