/*
 * Finds asset files by path and serves their bytes, from an in-memory table of provided files
 * first and then from the package, which is opened on first use. Lookups normalise the path, so
 * different spellings meet the same entry. What cannot be read is recorded twice: in a set that
 * silences repeats for the life of the process, and in a list that takeMissing hands over and
 * empties.
 */
#include "storage/Files.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "core/Log.h"
#include "storage/Package.h"

namespace engine {
namespace {

std::string packageBesideProgram() {
    std::error_code ignored;
    // For a program at /opt/game/bin/app this looks in /opt/game/share. If the link cannot be
    // read, the result is relative to the working directory.
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().parent_path() / "share/vantrel.zip";
}

struct State {
    std::string packagePath = packageBesideProgram();
    std::unique_ptr<Package> package;
    std::map<std::string, std::string> provided;
    std::set<std::string> everMissing;
    std::vector<std::string> newlyMissing;
};

State& state() {
    static State instance;
    return instance;
}

const Package& package() {
    if (!state().package) state().package = std::make_unique<Package>(state().packagePath);
    return *state().package;
}

}  // namespace

const std::string& Files::packagePath() { return state().packagePath; }

void Files::setPackagePath(std::string path) {
    state().packagePath = std::move(path);
    // The next access opens the archive at the new path. Names taken from the old package's
    // entries point into its mapping and end with it.
    state().package.reset();
}

std::string Files::fullPath(std::string_view path) {
    // Most paths need no rewriting and skip the slower route. Searching for "./" finds "../" as
    // well.
    if (path.find("./") == path.npos && path.find("//") == path.npos) return std::string(path);
    return std::filesystem::path(path).lexically_normal();
}

std::string Files::relativePath(std::string_view path, std::string_view otherFile) {
    // From "ui/menu.plist", the path "../a.png" becomes "ui/../a.png" and then "a.png". Without a
    // slash in `otherFile`, rfind gives npos, which plus 1 wraps to 0, so the folder is empty.
    return fullPath(std::string(otherFile.substr(0, otherFile.rfind('/') + 1)).append(path));
}

bool Files::exists(std::string_view path) {
    std::string name = fullPath(path);
    return state().provided.contains(name) || package().entries().contains(name);
}

std::optional<std::string> Files::read(std::string_view path) {
    std::string name = fullPath(path);
    if (auto found = state().provided.find(name); found != state().provided.end()) return found->second;
    std::optional<std::string> bytes = package().read(name);
    if (!bytes) reportMissing("file", name);
    return bytes;
}

std::vector<std::string> Files::list(std::string_view prefix) {
    // The set both sorts the names and merges a path that is provided as well as packaged.
    std::set<std::string> names;
    auto collect = [&](const auto& files) {
        for (const auto& [name, contents] : files) {
            if (name.starts_with(prefix)) names.emplace(name);
        }
    };
    collect(package().entries());
    collect(state().provided);
    return {names.begin(), names.end()};
}

void Files::provide(std::string_view path, std::string bytes) { state().provided[fullPath(path)] = std::move(bytes); }

void Files::withdrawProvided() { state().provided.clear(); }

void Files::reportMissing(std::string_view kind, std::string_view name) {
    std::string report = std::string(kind).append(" ").append(name);
    if (!state().everMissing.insert(report).second) return;
    logWarning("The package lacks the {}", report);
    state().newlyMissing.push_back(std::move(report));
}

std::vector<std::string> Files::takeMissing() { return std::exchange(state().newlyMissing, {}); }

}  // namespace engine
