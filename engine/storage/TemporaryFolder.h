#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {

/// A new private folder that goes, with all in it, when this object does.
class TemporaryFolder {
public:
    TemporaryFolder() : path_(std::filesystem::temp_directory_path() / "vantrel-XXXXXX") {
        if (!mkdtemp(path_.data())) path_.clear();
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /// Empty if no folder could be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace engine
