/*
 * Runs a server in a temporary folder and speaks to it over HTTP as the game would. The
 * constructor starts it on a clock read from the fixture, and given installs a player whose
 * credentials later requests carry, so it comes before them. Game requests go through send, which
 * call and refused build on to judge the return code; battle results go through sendResult as a
 * form.
 */
#include "ServerTest.h"

#include <httplib.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

namespace {

// mkdtemp writes the folder's unique name over the X's, so the path must be a buffer that it may
// change.
std::string freshFolder() {
    std::string path = testing::TempDir() + "vantrel-server-XXXXXX";
    return mkdtemp(path.data());
}

}  // namespace

HttpReply fetch(const std::string& address, const std::string& target, const std::optional<std::string>& form,
                const std::string& from) {
    httplib::Client client(address);
    if (!from.empty()) client.set_interface(from);
    // A request that waits behind a crowd for its turn may take seconds on a loaded machine: it is answered late, not
    // lost.
    client.set_read_timeout(std::chrono::minutes(2));
    const auto reply = form ? client.Post(target, *form, "application/x-www-form-urlencoded") : client.Get(target);
    // A body that is not JSON becomes a discarded value instead of throwing.
    return reply ? HttpReply{reply->status, Json::parse(reply->body, nullptr, false)} : HttpReply{};
}

std::vector<std::string> query(const std::string& path, const std::string& sql) {
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    std::vector<std::string> rows;
    // Without captures the lambda converts to SQLite's C callback, so the rows come in through the
    // void pointer. An SQL NULL is kept as "", and returning 0 goes on to the next row.
    const auto collect = [](void* rows, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(rows)->push_back(values[0] ? values[0] : "");
        return 0;
    };
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), collect, &rows, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(database);
    return rows;
}

// Nothing is escaped here: parameters must come ready for a URL.
std::string gameQuery(const server::Credentials& account, const std::string& method, const std::string& parameters) {
    return "/game_api/?method=" + method + "&uid=" + account.uid() + "&" + parameters +
           "&platform=linux&MacAddress=desk&passport=" + account.uid() + "&password=" + account.password +
           "&md5=" + account.md5;
}

std::string contentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// options() reads folder_ and hands out a clock over now_ and clockFails_, so these must stay
// declared before server_.
ServerTest::ServerTest(const std::function<void(server::Options&)>& change)
    : folder_(freshFolder()), server_([&] {
          server::Options changed = options();
          change(changed);
          return changed;
      }()) {
    EXPECT_TRUE(server_.start()) << server_.error();
}

ServerTest::~ServerTest() {
    // The server stops before the folder that holds its data is removed.
    server_.stop();
    std::filesystem::remove_all(folder_);
}

server::Options ServerTest::options() {
    const auto clock = [this] {
        // exchange clears the flag as it reads it, so a single read throws; an int is caught only
        // by a handler for int or for everything.
        if (clockFails_.exchange(false)) throw 0;
        return now_.load();
    };
    return {.dataFolder = folder_, .clock = clock, .seed = 1, .cheapPasswords = true};
}

server::Credentials ServerTest::given(const std::string& state, const std::string& changes) {
    // skip_existing lets a test call this again in the same folder.
    std::filesystem::copy(SOURCE_FOLDER "/tests/journeys/states", folder_,
                          std::filesystem::copy_options::skip_existing | std::filesystem::copy_options::recursive);
    Json changed = Json::parse(changes);
    changed["extends"] = state;
    // The temporary stream closes at the end of this statement, so the file is whole before
    // installState reads it.
    std::ofstream(folder_ + "/changed.json") << changed;
    const auto account = server_.installState(folder_ + "/changed.json");
    if (!account) throw std::runtime_error(server_.error());
    return account_ = *account;
}

Json ServerTest::send(const std::string& method, const std::string& parameters) {
    const HttpReply reply = fetch(server_.address(), gameQuery(account_, method, parameters));
    // A refusal also comes with status 200; only return_code in the body tells it apart.
    EXPECT_EQ(reply.status, 200) << method;
    return reply.body;
}

Json ServerTest::call(const std::string& method, const std::string& parameters) {
    Json reply = send(method, parameters);
    EXPECT_EQ(reply["return_code"], 0) << method << " " << parameters << ": " << reply["data"];
    return reply["data"];
}

// Compares the player's summary before and after, so a change outside the summary needs a check of
// its own. The message is the data itself or its "msg".
std::string ServerTest::refused(const std::string& method, const std::string& parameters) {
    const server::PlayerSummary before = me();
    Json reply = send(method, parameters);
    EXPECT_NE(reply["return_code"], 0) << method << " " << parameters;
    EXPECT_TRUE(me() == before) << method << " " << parameters;
    return reply["data"].is_string() ? reply["data"].get<std::string>() : reply["data"].value("msg", "");
}

bool ServerTest::post(const std::string& method, const std::string& parameters, const Json& result,
                      const std::string& from) {
    return sendResult(method, parameters, result, from)["return_code"] == 0;
}

Json ServerTest::sendResult(const std::string& method, const std::string& parameters, const Json& result,
                            const std::string& from) {
    // The result goes in as plain JSON text, unescaped, so an & within it would end the field
    // early.
    const std::string form =
        "method=" + method + "&uid=" + account_.uid() + "&" + parameters + "&result=" + result.dump();
    HttpReply reply = fetch(server_.address(), "/game_api/", form, from);
    EXPECT_EQ(reply.status, 200);
    return reply.body;
}

Json ServerTest::objectAt(int m, int n) {
    // The map is keyed by coordinates as text; a missing key yields null, since [] on a Json that
    // is not const adds it.
    return call("map.get_map", "fid=")["map"][std::to_string(m)][std::to_string(n)];
}
