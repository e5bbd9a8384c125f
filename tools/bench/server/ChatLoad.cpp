#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

#include "Cases.h"

namespace {

constexpr int kChatters = 40;
/// Each chatter has so many whispers on their way at once, and sends the next batch once the server has taken them.
constexpr int kWhispersInFlight = 10;
constexpr auto kMeasuring = std::chrono::seconds(10);
constexpr auto kBetweenMessages = std::chrono::milliseconds(50);
constexpr auto kPatienceForFrames = std::chrono::seconds(5);
constexpr double kSlow = 1000;
constexpr char kPairAddress[] = "127.0.0.4";
constexpr int kLogIn = 100, kSay = 101, kAnswer = -101, kMessage = -102;
constexpr char kWhisper = 3;

std::string word(int value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }
std::string text(const std::string& value) { return word(static_cast<int>(value.size())) + value; }
std::string frame(int id, const std::string& fields) {
    return word(static_cast<int>(fields.size()) + 4) + word(id) + fields;
}
std::string whisper(const std::string& words, const std::string& target) {
    return frame(kSay, kWhisper + text(words) + text(target));
}

/// A player with an account, a game request that proves their address, and a chat connection that has logged in.
class Chatter {
public:
    Chatter(const std::string& server, int chatPort, const std::string& from) {
        const Route route(server, from);
        const Account account = quickAccount(route);
        const std::optional<Json> login = fetch(route, gameTarget(account, "user.login"));
        if (!login) throw std::runtime_error("a chatter's login is unanswered");
        id = (*login)["data"].value("spread_code", "");
        socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in source{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
        inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        sockaddr_in chat = source;
        chat.sin_port = htons(chatPort);
        inet_pton(AF_INET, "127.0.0.1", &chat.sin_addr);
        const int yes = 1;
        setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        if (bind(socket_, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
            connect(socket_, reinterpret_cast<const sockaddr*>(&chat), sizeof chat) != 0)
            throw std::runtime_error("a chatter cannot connect");
        // The answer to a message before any other shows that the login has been dealt with.
        send(frame(kLogIn, text(id) + text("bench") + text("") + text("")) + whisper("", "nobody"));
        while (next() && id_ != kAnswer) {
        }
        if (id_ != kAnswer) throw std::runtime_error("a chatter's login is unanswered");
    }
    ~Chatter() { close(socket_); }
    Chatter(const Chatter&) = delete;
    Chatter& operator=(const Chatter&) = delete;

    void send(const std::string& bytes) const { ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    /// Reads the next whole frame; false if none came in time.
    bool next() {
        std::string length = read(2);
        if (length.size() < 2) return false;
        const int size = static_cast<unsigned char>(length[0]) * 256 + static_cast<unsigned char>(length[1]);
        const std::string rest = read(size - 2);
        if (static_cast<int>(rest.size()) != size - 2 || rest.size() < 2) return false;
        id_ =
            static_cast<std::int16_t>(static_cast<unsigned char>(rest[0]) * 256 + static_cast<unsigned char>(rest[1]));
        return true;
    }
    /// The id of the frame read last.
    int frameId() const { return id_; }

    std::string id;

private:
    std::string read(std::size_t count) const {
        std::string bytes(count, '\0');
        std::size_t got = 0;
        const auto end = Clock::now() + kPatienceForFrames;
        while (got < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd readable{.fd = socket_, .events = POLLIN, .revents = 0};
            if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) != 1) break;
            const ssize_t now = recv(socket_, bytes.data() + got, count - got, 0);
            if (now <= 0) break;
            got += now;
        }
        bytes.resize(got);
        return bytes;
    }

    int socket_ = -1;
    int id_ = 0;
};

/// Whispers from one to the other, one at a time, each timed from sending to its arrival.
Latencies whispersBetween(Chatter& from, Chatter& to, Clock::time_point end, std::size_t& lost) {
    Latencies arrivals;
    while (Clock::now() < end) {
        const auto start = Clock::now();
        from.send(whisper("ping", to.id));
        bool arrived = false;
        while (!arrived && to.next()) arrived = to.frameId() == kMessage;
        arrived ? arrivals.add(millisecondsSince(start)) : void(++lost);
        while (from.next() && from.frameId() != kAnswer) {
        }
        std::this_thread::sleep_for(kBetweenMessages);
    }
    return arrivals;
}

Latencies heartbeatsUntil(const Route& route, const Account& account, Clock::time_point end, std::size_t& lost) {
    Latencies answered;
    while (Clock::now() < end) {
        const auto milliseconds = timedCall(route, account, "attack.refresh");
        milliseconds ? answered.add(*milliseconds) : void(++lost);
        std::this_thread::sleep_for(kBetweenMessages);
    }
    return answered;
}

void addFigures(Json& line, const std::string& prefix, const Latencies& latencies, std::size_t lost) {
    line[prefix + "_p50_ms"] = rounded(latencies.percentile(50));
    line[prefix + "_p90_ms"] = rounded(latencies.percentile(90));
    line[prefix + "_max_ms"] = rounded(latencies.slowest());
    line[prefix + "_waited_1s"] = latencies.countAtLeast(kSlow) + lost;
}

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
