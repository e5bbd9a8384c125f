#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace server {

/// Runs the game's requests on one thread of its own, taking one from each address in turn, so that an address with
/// many requests waiting holds up another's by about one of its own. The requests of one address keep their order.
class TurnsByAddress {
public:
    TurnsByAddress();
    /// Waits for the request under way; those still waiting are dropped.
    ~TurnsByAddress();
    TurnsByAddress(const TurnsByAddress&) = delete;
    TurnsByAddress& operator=(const TurnsByAddress&) = delete;

    /// The client is what `ProvenAddresses::networkOf` makes of its address.
    void post(const std::string& client, std::function<void()> work);

private:
    void run();

    std::mutex lock_;
    std::condition_variable arrived_;
    /// The waiting requests of each client that has some waiting or one under way.
    std::map<std::string, std::deque<std::function<void()>>> waiting_;
    /// The clients whose turn comes next, in order. One with a request under way joins the end once it is done.
    std::deque<std::string> next_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace server
