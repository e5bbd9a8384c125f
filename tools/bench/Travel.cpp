#include <cmath>
#include <ctime>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Benchmarks.h"
#include "FrameMeter.h"
#include "app/ShareClass.h"
#include "data/DataManager.h"
#include "headless/Failure.h"
#include "headless/Sandbox.h"
#include "map/TileMapLayer.h"

using namespace engine;

namespace {

/// Round trips from home: to the friend, then to an opponent, in turn.
constexpr int kRoundTrips = 100;
/// The changes of place at which the memory in use is read.
constexpr int kEarlyChange = 10, kLateChange = 100;
constexpr char kFriend[] = "30001";
/// Game time that a change may take before it counts as stuck.
constexpr float kLongestChange = 30;

double cpuMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double wallMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

/// What the process holds now, unlike the peak that every benchmark reports.
double residentMegabytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return std::round(resident * (sysconf(_SC_PAGESIZE) / 1048576.0) * 10) / 10;
}

bool hasArrived(GamePlace place) {
    const TileMapLayer* map = hub().getMap_layer();
    return map && map->isRunning() && hub().getGamePlace() == place && !ShareClass::getInstance()->getisLoadgame();
}

/// Goes there as the HUD's buttons do, and returns the main thread's work until the new place is on the screen: the
/// frames in between and drawing the first one of it, which decodes its pictures.
double travel(HeadlessGame& game, GamePlace place) {
    const double cpuStart = cpuMilliseconds();
    place == GamePlace::Friend ? hub().vistFirendMap(kFriend) : hub().sendMsgChangeMap(place);
    if (!game.waitUntil([place] { return hasArrived(place); }, kLongestChange))
        fail("the change of place to {} did not end", static_cast<int>(place));
    const double frames = cpuMilliseconds() - cpuStart, drawStart = wallMilliseconds();
    game.rasterise();
    return frames + wallMilliseconds() - drawStart;
}

}  // namespace

Json benchmarkTravel(Sandbox& sandbox) {
    sandbox.logIn("maxed-friend");
    HeadlessGame& game = sandbox.game();
    game.rasterise();

    std::vector<double> work;
    double earlyMb = 0, lateMb = 0;
    auto count = [&](double ms) {
        work.push_back(ms);
        if (work.size() == kEarlyChange) earlyMb = residentMegabytes();
        if (work.size() == kLateChange) lateMb = residentMegabytes();
    };
    for (int trip = 0; trip < kRoundTrips; ++trip) {
        count(travel(game, trip % 2 == 0 ? GamePlace::Friend : GamePlace::Search));
        count(travel(game, GamePlace::Home));
    }
    return FrameMeter::summary(work)
        .set("changes", work.size())
        .set("rss_mb_10th", earlyMb)
        .set("rss_mb_100th", lateMb)
        .set("rss_growth_percent", std::round((lateMb / earlyMb - 1) * 1000) / 10)
        .set("rss_mb_last", residentMegabytes());
}
