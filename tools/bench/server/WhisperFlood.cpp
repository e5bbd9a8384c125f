#include <atomic>
#include <thread>

#include "Cases.h"
#include "Chatter.h"

namespace {

constexpr int kStrangers = 8;
constexpr auto kFlooding = std::chrono::milliseconds(1500);
/// As long as the game's input takes.
constexpr std::size_t kTextBytes = 300;
/// Whispers handed to the socket at once.
constexpr int kBatch = 64;
constexpr char kFriendAddress[] = "127.0.0.4";
constexpr char kFriendly[] = "from a friend";

}  // namespace

Json benchmarkWhisperFlood(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path());
    const int chatPort = ::chatPort(Route(server.address()));

    std::vector<std::unique_ptr<Chatter>> strangers;
    for (int stranger = 0; stranger < kStrangers; ++stranger)
        strangers.push_back(std::make_unique<Chatter>(server.address(), chatPort, loopbackAddress(512 + stranger)));
    Chatter friendly(server.address(), chatPort, kFriendAddress);
    // Last, so that no announcement waits for him; from here on his game reads nothing until the flood is over.
    Chatter player(server.address(), chatPort, kPlayerAddress);

    std::string flood;
    std::string words = "flood ";
    words.resize(kTextBytes, 'x');
    for (int count = 0; count < kBatch; ++count) flood += whisper(words, player.id);
    std::atomic<std::size_t> sent = 0;
    {
        const auto end = Clock::now() + kFlooding;
        std::vector<std::jthread> flooding;
        for (const auto& stranger : strangers) {
            flooding.emplace_back([&, self = stranger.get()] {
                while (Clock::now() < end) {
                    self->send(flood);
                    sent += kBatch;
                    self->skipArrived();
                }
            });
        }
    }

    const auto start = Clock::now();
    friendly.send(whisper(kFriendly, player.id));
    std::size_t reached = 0;
    std::optional<double> friendMilliseconds;
    while (player.next()) {
        if (player.frameId() != kMessage) continue;
        if (player.lastFrame().find(words) != std::string::npos) ++reached;
        if (!friendMilliseconds && player.lastFrame().find(kFriendly) != std::string::npos)
            friendMilliseconds = millisecondsSince(start);
    }
    Json line{{"strangers", kStrangers},
              {"flood_ms", kFlooding.count()},
              {"strangers_whispers_sent", sent.load()},
              {"whispers_reached_player", reached},
              {"player_chat_open", friendMilliseconds.has_value()}};
    line["friend_whisper_ms"] = friendMilliseconds ? Json(rounded(*friendMilliseconds)) : Json(nullptr);
    line["within_limits"] = friendMilliseconds && *friendMilliseconds <= 3000 && reached <= 200;
    return line;
}
