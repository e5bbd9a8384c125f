#include "store/Database.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include <filesystem>

#include "common/FailureLog.h"

namespace server {

Database::Database(const std::string& folder) : path_(folder + "/server.db"), connection_(nullptr, sqlite3_close) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make the folder " + folder + ": " + error.message());

    // SQLite takes an empty file for a new database. A file that was emptied by accident would pass unnoticed.
    const bool wasEmpty =
        std::filesystem::is_regular_file(path_, error) && std::filesystem::file_size(path_, error) == 0;

    // The last run closed the file unless its log of writes is still beside it, as a crash or a lost power leaves it.
    const auto logSize = std::filesystem::file_size(path_ + "-wal", error);
    const bool wasLeftOpen = !error && logSize > 0;

    sqlite3* opened = nullptr;
    const int result = sqlite3_open(path_.c_str(), &opened);
    connection_.reset(opened);
    if (result != SQLITE_OK) fail();

    run("PRAGMA locking_mode = EXCLUSIVE");
    // SQLite checks each page as it reads it, so the start finds the damage in what it loads, and the replays, which
    // fill most of the file, are checked as they are viewed. The whole file is checked only after a run that did not
    // close it, when a disk that keeps its writes out of order may have left damage on any page.
    run("PRAGMA cell_size_check = ON");
    if (wasLeftOpen) {
        // Until the check has passed the log stays as it is when the file closes, so that a start refused for the
        // damage leaves what asks the next start to check again, rather than write the log into the damaged file.
        sqlite3_db_config(opened, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (run("PRAGMA quick_check(1)").at(0).at(0) != "ok") throw Damaged(path_ + " is damaged");
        sqlite3_db_config(opened, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA synchronous = FULL");
    run("BEGIN EXCLUSIVE");
    run("CREATE TABLE IF NOT EXISTS documents (kind TEXT, id TEXT, body TEXT NOT NULL, PRIMARY KEY (kind, id))");
    run("COMMIT");
    if (wasEmpty && run("SELECT count(*) FROM documents").at(0).at(0) == "0") {
        writeIfItCan(stderr,
                     fmt::format("vantrel-server: {} is an empty file (0 bytes): a new world begins in it\n", path_));
    }
}

std::map<std::string, std::string> Database::read(const std::string& kind) {
    std::map<std::string, std::string> bodies;
    for (auto& row : run("SELECT id, body FROM documents WHERE kind = ?", {kind})) bodies[row[0]] = std::move(row[1]);
    return bodies;
}

std::optional<std::string> Database::read(const std::string& kind, const std::string& id) {
    auto rows = run("SELECT body FROM documents WHERE kind = ? AND id = ?", {kind, id});
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front().front());
}

bool Database::has(const std::string& kind, const std::string& id) {
    return !run("SELECT 1 FROM documents WHERE kind = ? AND id = ?", {kind, id}).empty();
}

void Database::write(const std::vector<Change>& changes) {
    if (changes.empty()) return;
    run("BEGIN");
    try {
        for (const auto& [kind, id, body] : changes) {
            if (body) {
                run("INSERT OR REPLACE INTO documents VALUES (?, ?, ?)", {kind, id, *body});
            } else {
                run("DELETE FROM documents WHERE kind = ? AND id = ?", {kind, id});
            }
        }
        run("COMMIT");
    } catch (...) {
        sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<std::vector<std::string>> Database::run(const char* sql, const std::vector<std::string>& values) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_.get(), sql, -1, &statement, nullptr) != SQLITE_OK) fail();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finaliser(statement, sqlite3_finalize);
    int position = 0;
    for (const std::string& value : values) {
        sqlite3_bind_text(statement, ++position, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    }

    std::vector<std::vector<std::string>> rows;
    for (int step = sqlite3_step(statement); step != SQLITE_DONE; step = sqlite3_step(statement)) {
        if (step != SQLITE_ROW) fail();
        auto& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row.emplace_back(text ? text : "");
        }
    }
    return rows;
}

void Database::fail() const {
    switch (sqlite3_errcode(connection_.get())) {
        case SQLITE_BUSY: throw std::runtime_error(path_ + " is in use by another game or server");
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: throw Damaged(path_ + " is damaged");
        default: throw std::runtime_error(path_ + ": " + sqlite3_errmsg(connection_.get()));
    }
}

}  // namespace server
