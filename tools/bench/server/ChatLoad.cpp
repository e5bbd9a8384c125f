#include <atomic>
#include <random>
#include <thread>

#include "Cases.h"
#include "Chatter.h"

namespace {

constexpr int kChatters = 40;
/// Each chatter has so many whispers on their way at once, and sends the next batch once the server has taken them.
constexpr int kWhispersInFlight = 10;
constexpr auto kMeasuring = std::chrono::seconds(10);
constexpr char kPairAddress[] = "127.0.0.4";

}  // namespace

Json benchmarkChatLoad(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path());
    const int chatPort = ::chatPort(Route(server.address()));

    const Route player(server.address(), kPlayerAddress);
    const Account playerAccount = quickAccount(player);
    Chatter sender(server.address(), chatPort, kPairAddress), hearer(server.address(), chatPort, kPairAddress);
    std::vector<std::unique_ptr<Chatter>> crowd;
    for (int chatter = 0; chatter < kChatters; ++chatter)
        crowd.push_back(std::make_unique<Chatter>(server.address(), chatPort, loopbackAddress(256 + chatter % 20)));
    // The announcements of the crowd's logins are read before anything is timed.
    while (hearer.next()) {
    }

    Json line{{"chatters", kChatters}, {"whispers_in_flight", kWhispersInFlight}};
    // The same pair of measures, first on a quiet server, then under the crowd's load.
    const auto measure = [&](const std::string& when) {
        std::size_t lost = 0, lostHeartbeats = 0;
        const auto end = Clock::now() + kMeasuring;
        Latencies heartbeats;
        {
            const std::jthread beating(
                [&] { heartbeats = heartbeatsUntil(player, playerAccount, end, lostHeartbeats); });
            addFigures(line, when + "_whisper", whispersBetween(sender, hearer, end, lost), lost);
        }
        addFigures(line, when + "_heartbeat", heartbeats, lostHeartbeats);
    };
    measure("quiet");

    std::atomic<bool> loading = true;
    std::atomic<std::size_t> whispered = 0;
    std::vector<std::jthread> load;
    for (int chatter = 0; chatter < kChatters; ++chatter) {
        load.emplace_back([&, chatter] {
            Chatter& self = *crowd[chatter];
            std::minstd_rand chance(chatter);
            while (loading) {
                std::string batch;
                for (int count = 0; count < kWhispersInFlight; ++count)
                    batch += whisper("busy", crowd[chance() % kChatters]->id);
                self.send(batch);
                // Whispers from the others come in between the answers to its own.
                for (int answers = 0; answers < kWhispersInFlight && self.next();) answers += self.frameId() == kAnswer;
                whispered += kWhispersInFlight;
            }
            // What the others still send is read until it stops, so that none of them waits on this one.
            while (self.next()) {
            }
        });
    }
    const auto loadStart = Clock::now();
    measure("loaded");
    const double seconds = millisecondsSince(loadStart) / 1000;
    loading = false;
    line["crowd_whispers_per_s"] = std::round(static_cast<double>(whispered) / seconds);
    load.clear();
    return line;
}
