// What stands where in a town, and what it adds up to.
#pragma once

#include <array>

#include "config/Config.h"
#include "state/Player.h"

namespace server {

inline constexpr int kMapSide = 46;
inline constexpr int kFirstBuildable = 5, kLastBuildable = 40;

/// Which tiles of a map are taken.
class Ground {
public:
    Ground() = default;
    Ground(const Config& config, const Town& town, const Building* except = nullptr);

    /// Whether the square with this corner lies on the map and is empty.
    bool isFree(int m, int n, int side) const;
    /// The same, within the tiles that can be built on.
    bool canBuild(int m, int n, int side) const;
    void take(int m, int n, int side);

private:
    std::array<std::array<bool, kMapSide>, kMapSide> taken_{};
};

/// Null if no object has this corner tile.
Building* objectAt(Town& town, int m, int n);
void removeObject(Town& town, const Building& object);

int countFinished(const Town& town, const std::string& name);
/// One configured value, summed over the finished buildings of a kind.
int sumOver(const Config& config, const Town& town, const std::string& name, const std::string& key);

inline int workers(const Town& town) { return countFinished(town, "builder"); }
int busyWorkers(const Town& town);

/// The percentage that a statue in the town adds; 0 without it.
int statueEffect(const Config& config, const Town& town, const std::string& statue);

/// What an oil well or iron mine holds; it rests while it is upgraded.
int uncollected(const Config& config, const Building& producer, Seconds now);

/// Throws unless the town has one main base, known kinds at known levels, and no overlap.
void checkTown(const Config& config, const Town& town);
/// Why a saved town cannot be played on, if it cannot: it lacks its one main base, or holds something off the map or a
/// building at a level that its table lacks, which the requests on it would look up. Looser than checkTown(), so that
/// no town that the game could have saved is turned away.
std::optional<std::string> flawOfSavedTown(const Config& config, const Town& town);

}  // namespace server
