#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace server {

/// The SQLite file, as a set of JSON documents by kind and id. It stays locked while open, since the server answers
/// from its copy in memory, and from the file for the kinds that it reads one by one. Failures throw a one-line error.
class Database {
public:
    /// A file that is not a database, or a page of it that SQLite finds damaged as it reads it.
    struct Damaged : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    struct Change {
        std::string kind, id;
        /// Nothing removes the document.
        std::optional<std::string> body;
    };

    explicit Database(const std::string& folder);

    const std::string& path() const { return path_; }
    /// The bodies by id.
    std::map<std::string, std::string> read(const std::string& kind);
    /// The body of one, if there is one.
    std::optional<std::string> read(const std::string& kind, const std::string& id);
    /// Whether there is one, without reading its body.
    bool has(const std::string& kind, const std::string& id);
    /// All of them or none, and on disk when it returns.
    void write(const std::vector<Change>& changes);

private:
    std::vector<std::vector<std::string>> run(const char* sql, const std::vector<std::string>& values = {});
    [[noreturn]] void fail() const;

    std::string path_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_;
};

}  // namespace server
