/*
 * Reads, writes and lists files, takes paths apart and hashes bytes. Writing puts a finished draft
 * in place of the old file, while reading stays with the file it has opened, so builds that share
 * a folder do not disturb each other.
 */
#include "core/Files.h"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/Error.h"

namespace pack {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    // The size is that of the open file: another build may put a new one under the same name meanwhile.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // On some systems a folder can be opened like a file, so the kind is checked too.
    if (!in || !fs::is_regular_file(path)) throw Error({path}, "cannot be read");
    std::string bytes(in.tellg(), '\0');
    if (!in.seekg(0).read(bytes.data(), bytes.size())) throw Error({path}, "cannot be read");
    return bytes;
}

void writeFile(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::absolute(path).parent_path());
    // The draft lies beside its target, because a rename replaces a file in one step only within a
    // file system. The thread's number keeps writers of the same path apart.
    const std::string draft = path + "." + std::to_string(gettid());
    std::ofstream out(draft, std::ios::binary);
    out.write(bytes.data(), bytes.size());
    // Closing writes out what is still buffered, so the check for errors has to come after it.
    out.close();
    if (!out) throw Error({path}, "cannot be written");
    fs::rename(draft, path);
}

std::vector<std::string> listFiles(const std::string& folder, std::string_view suffix) {
    std::vector<std::string> paths;
    if (!fs::is_directory(folder)) return paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path();
        if (entry.is_regular_file() && path.ends_with(suffix) && !fileName(path).starts_with('.'))
            paths.push_back(path);
    }
    // The file system gives entries in no fixed order; sorting makes it the same in each run.
    std::ranges::sort(paths);
    return paths;
}

std::string fileName(const std::string& path) { return fs::path(path).filename(); }

std::string fileStem(const std::string& path) { return fs::path(path).stem(); }

std::string hashOf(std::string_view bytes) {
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                       0);
    char digits[2 * sizeof hash + 1];
    return sodium_bin2hex(digits, sizeof digits, hash, sizeof hash);
}

}  // namespace pack
