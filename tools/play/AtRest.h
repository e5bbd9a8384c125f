#pragma once

#include <string>

#include "json/Json.h"

class HeadlessGame;

/// Where in the game's folder the record is kept.
inline constexpr char kAtRestFile[] = "at-rest.json";

/// Keeps in a file what the game shows of its town whenever no request is on its way, so that once the game and the
/// server have been killed, the server can be asked whether it still holds all that the game had been told. The file
/// is replaced whole, so a kill never leaves half of it. It says "busy" while a request is out, "away" while the town
/// is not shown, "tutorial" during the tutorial, "moving" while a building has a tile of its own, "reward" while the
/// sign-in window holds a reward that the server has paid and the player has not yet taken, and "diverged" for
/// good once a request has failed, since the game may then hold what the server never did. While it lives it takes the
/// host's watch on requests and replies.
class AtRestRecord {
public:
    AtRestRecord(HeadlessGame& game, std::string path);
    ~AtRestRecord();
    AtRestRecord(const AtRestRecord&) = delete;
    AtRestRecord& operator=(const AtRestRecord&) = delete;

    /// What such a file holds; null if there is none.
    static engine::Json read(const std::string& path);

private:
    void afterStep();
    void markUndecided(const char* why);
    void write(const engine::Json& record);

    HeadlessGame& game_;
    std::string path_;
    engine::Json figures_;
    std::string undecided_;
    bool rewardHeldBack_ = false;
};
