#pragma once

#include "package/MappedFile.h"
#include "streams/InputStream.h"

namespace particle {

/// A stream over a file of the device. It is empty when the file cannot be opened.
class FileInputStream : public InputStream {
public:
    FileInputStream(const std::string& path, Endian endian);

private:
    MappedFile m_file;
};

}  // namespace particle
