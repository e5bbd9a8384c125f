/*
 * Replaces the friend list with made-up rows, times the opening of the window on it and then
 * measures the frames that follow. The meter's constructor plays and rasterises a frame of its
 * own, which falls into neither figure.
 */
#include <chrono>
#include <cmath>

#include "Benchmarks.h"
#include "FrameMeter.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "headless/Sandbox.h"

using namespace engine;

Json benchmarkSocialList(Sandbox& sandbox) {
    constexpr int kRows = 100, kFrames = 120;
    constexpr char32_t kFirstIdeograph = 0x4e00;

    sandbox.logIn("starter");
    hub().friendVector.clear();
    for (int i = 0; i < kRows; ++i) {
        // Every row brings letters that the font has not drawn yet.
        std::string name;
        // Five new characters per row, without overlap: row 0 takes 0x4e00 to 0x4e04 and row 99
        // ends at 0x4ff3.
        for (int letter = 0; letter < 5; ++letter) name += toUtf8(kFirstIdeograph + i * 5 + letter);
        hub().friendVector.push_back({.uid = std::to_string(i),
                                      .level = i,
                                      .nick_name = name,
                                      .cup = i * 37,
                                      .clan_name = name,
                                      .clan_flag = i % 16});
    }

    // Started only now, so that making up the rows is not counted.
    const auto start = std::chrono::steady_clock::now();
    panelHost().addlimitLayer("好友");
    const std::chrono::duration<double, std::milli> building = std::chrono::steady_clock::now() - start;

    FrameMeter meter(sandbox.game());
    meter.playFrames(kFrames);
    return meter.results().set("rows", kRows).set("build_ms", std::round(building.count()));
}
