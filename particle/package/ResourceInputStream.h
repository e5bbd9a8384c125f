#pragma once

#include "package/ZipArchive.h"
#include "streams/InputStream.h"

namespace particle {

/// A stream over a file below "assets/" in the app package. It is empty when the file is missing or damaged.
/// Pictures are stored uncompressed and are read in place; any other file is read from a copy.
class ResourceInputStream : public InputStream {
public:
    ResourceInputStream(const std::string& name, Endian endian);
    /// The same from another archive, which must outlive the stream.
    ResourceInputStream(const ZipArchive& package, const std::string& name, Endian endian);
    ResourceInputStream(const ResourceInputStream&) = delete;

private:
    ZipArchive::Bytes m_copy;
};

}  // namespace particle
