#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace particle {

/// A whole file, mapped read-only for as long as this object lives.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() { Release(); }

    /// True for an empty file too, which has no bytes.
    bool WasOpened() const { return m_opened; }
    std::span<const uint8_t> GetBytes() const { return m_bytes; }
    void Release();

private:
    bool m_opened = false;
    std::span<const uint8_t> m_bytes;
};

}  // namespace particle
