#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The files of the app package, a ZIP archive that holds everything under "assets/". Paths here leave that prefix
/// out: "tutorial/first.plist". Main thread only.
class Files {
public:
    /// Where the package is: share/vantrel.zip beside the program's folder, unless a host has chosen another.
    static const std::string& packagePath();
    static void setPackagePath(std::string path);

    /// The one spelling of a path ("a/./b/../c.png" gives "a/c.png"), fit to be a cache key. It stays relative to
    /// "assets/".
    static std::string fullPath(std::string_view path);
    /// `path` as seen from the folder of `otherFile`.
    static std::string relativePath(std::string_view path, std::string_view otherFile);

    static bool exists(std::string_view path);
    /// The file's bytes. A file that is absent or damaged gives nothing and is reported missing.
    static std::optional<std::string> read(std::string_view path);
    /// Every path that starts with `prefix`, sorted.
    static std::vector<std::string> list(std::string_view prefix = "");

    /// Serves `bytes` under `path` from now on, before anything in the package. For tests and benchmarks.
    static void provide(std::string_view path, std::string bytes);
    static void withdrawProvided();

    /// Logs, once, that the game asked for something the package lacks. `kind` is "picture", "frame", "animation",
    /// "effect", "sound", "layout" or "file". The game goes on; the play driver fails on it.
    static void reportMissing(std::string_view kind, std::string_view name);
    /// What was reported since the last call, each as "kind name".
    static std::vector<std::string> takeMissing();
};

}  // namespace engine
