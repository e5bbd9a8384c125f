#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include "json/Json.h"
#include "net/Http.h"

namespace engine {
class Scene;
}

/// The game server's method that a request names, from its address or its form: "build.levelup"; else its tag, or "?".
std::string methodOf(const engine::HttpRequest& request);

/// Spoils some of the game server's replies on their way to the game, at random but the same for the same seed: a
/// member dropped, retyped or out of range, the body cut off, the reply held back past a change of scene, or lost.
/// While one lives it sees every reply; the host hands over the held ones with release().
class ReplyMangler {
public:
    enum class Harm { Dropped, Retyped, OutOfRange, CutOff, Delayed, Lost };
    static constexpr int kHarms = 6;

    /// `percent` of the replies are spoiled.
    ReplyMangler(uint32_t seed, int percent);
    ~ReplyMangler();
    ReplyMangler(const ReplyMangler&) = delete;
    ReplyMangler& operator=(const ReplyMangler&) = delete;

    /// Each frame: hands over the replies that were held back, once the scene has changed or they have waited long.
    void release(float seconds);
    /// Also those still held.
    void releaseAll();

    /// How often each request method had which harm: "build.levelup": {"Dropped": 2, ...}.
    const std::map<std::string, std::map<std::string, int>>& harmed() const { return harmed_; }
    /// The methods whose replies came back, spoiled or not.
    const std::map<std::string, int>& seen() const { return seen_; }

private:
    struct Held {
        engine::HttpResponse response;
        engine::Scene* scene;
        float waited = 0;
    };

    bool inspect(engine::HttpResponse& response);
    /// Changes one member somewhere in the tree; false if the tree has none. A check is the reply to one of the
    /// servers' checks before the login.
    bool spoilMember(engine::Json& root, Harm harm, bool isCheck);
    size_t below(size_t limit) { return chance_() % limit; }

    std::mt19937 chance_;
    int percent_;
    std::vector<Held> held_;
    std::map<std::string, std::map<std::string, int>> harmed_;
    std::map<std::string, int> seen_;
};
