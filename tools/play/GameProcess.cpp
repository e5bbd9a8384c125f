/*
 * Starts this same executable again as a child and talks to it in Json messages over a socket
 * pair. The constructor sends the setup and waits for a first answer; after that each run() is one
 * command and one reply, with receive() serving the game's own requests in between. When the
 * channel ends instead of answering, reap() collects the child and its words go into the Failure.
 */
#include "GameProcess.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "headless/Failure.h"

using engine::Json;

GameProcess::GameProcess(const Json& setup, std::function<void()> settleChat) : settleChat_(std::move(settleChat)) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) fail("no socket: {}", std::strerror(errno));
    channel_.emplace(ends[0]);

    // The game must not inherit the server's sockets, or stopping the server would leave its port open.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[1], Channel::kGameEnd);
    // Must follow the dup2: ends[1] may itself lie above kGameEnd and would be closed before it
    // was copied.
    posix_spawn_file_actions_addclosefrom_np(&files, Channel::kGameEnd + 1);
    std::string flag = kFlag;
    char* arguments[] = {program_invocation_name, flag.data(), nullptr};
    const int error = posix_spawn(&id_, "/proc/self/exe", &files, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&files);
    ::close(ends[1]);
    if (error != 0) fail("the game did not start: {}", std::strerror(error));

    channel_->send(setup);
    // The child is reaped here because a constructor that throws gets no destructor call to do it.
    if (!receive()) fail("the game {} as it started", reap());
}

GameProcess::~GameProcess() { reap(); }

Json GameProcess::run(const Line& line) {
    Json words;
    for (const std::string& word : line.words()) words.add(word);
    channel_->send(words);
    std::optional<Json> reply = receive();
    if (!reply) fail("the game {}", reap());
    return *reply;
}

std::optional<Json> GameProcess::receive() {
    std::optional<Json> message = channel_->receive();
    for (; message && message->has(kSettleChat); message = channel_->receive()) {
        settleChat_();
        channel_->send(Json::object());
    }
    return message;
}

void GameProcess::close() {
    if (const std::string trouble = reap(); !trouble.empty()) fail("the game {} as it closed", trouble);
}

std::string GameProcess::reap() {
    if (!isAlive()) return "";
    channel_->finishSending();
    int status = 0;
    // Zeroing id_ lets a second reap(), such as the destructor's after close(), return at once
    // instead of waiting for a pid already collected.
    waitpid(std::exchange(id_, 0), &status, 0);
    if (WIFSIGNALED(status)) return fmt::format("crashed ({})", strsignal(WTERMSIG(status)));
    return status == 0 ? "" : fmt::format("exited with {}", WEXITSTATUS(status));
}
