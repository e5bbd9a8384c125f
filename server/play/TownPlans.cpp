/*
 * Turns written plans into Buildings: outlines become single wall tiles, and a town entry serves
 * as the template for an object on each of its tiles, with relative times shifted by now.
 */
#include "play/TownPlans.h"

#include "play/Town.h"
#include "store/Records.h"

namespace server {

Town readWalls(const Json& outlines, int level) {
    Town walls;
    Ground ground;
    for (const Json& outline : outlines) {
        const auto [m1, n1, m2, n2] = outline.get<std::array<int, 4>>();
        for (int m = m1; m <= m2; ++m) {
            for (int n = n1; n <= n2; ++n) {
                const bool isOnOutline = m == m1 || m == m2 || n == n1 || n == n2;
                // Outlines may cross or share corners, yet a tile gets one wall. [5, 5, 8, 7]
                // gives 10 walls around 2 inner tiles.
                if (!isOnOutline || !ground.isFree(m, n, 1)) continue;
                ground.take(m, n, 1);
                walls.push_back({"wall", m, n, level});
            }
        }
    }
    return walls;
}

Town readTown(const Config& config, const Json& entries, Seconds now) {
    Town town;
    for (Json entry : entries) {
        const Json tiles = entry.value("at", Json::array());
        const Json outlines = entry.value("outlines", Json::array());
        entry.erase("at");
        entry.erase("outlines");

        Building object;
        readValue(entry, object);
        // A gainTime of -3600 means last collected an hour ago.
        if (config.kind(object.name).isProducer()) object.gainTime += now;
        if (object.finishTime) *object.finishTime += now;
        // Research without a start time begins now; a queue without one keeps none, so its head
        // still waits.
        if (object.startTime || !object.research.empty()) object.startTime = object.startTime.value_or(0) + now;

        for (const Json& tile : tiles) {
            object.m = tile.at(0);
            object.n = tile.at(1);
            town.push_back(object);
        }
        std::ranges::move(readWalls(outlines, object.level), std::back_inserter(town));
    }
    return town;
}

}  // namespace server
