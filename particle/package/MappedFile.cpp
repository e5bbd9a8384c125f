/*
 * Maps a file once and exposes it as a span; an empty span stands for no mapping.
 */
#include "package/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>

namespace particle {

MappedFile::MappedFile(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    m_opened = true;

    // Streams count their bytes in 32 bits.
    const off_t length = lseek(file, 0, SEEK_END);
    if (length > 0 && length <= INT_MAX) {
        const void* address = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, file, 0);
        if (address != MAP_FAILED) m_bytes = {static_cast<const uint8_t*>(address), static_cast<size_t>(length)};
    }
    // The mapping stays valid after its descriptor is closed.
    close(file);
}

void MappedFile::Release() {
    if (!m_bytes.empty()) munmap(const_cast<uint8_t*>(m_bytes.data()), m_bytes.size());
    // Clearing the span lets the destructor run after an early release without unmapping twice.
    m_bytes = {};
}

}  // namespace particle
