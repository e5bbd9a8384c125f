/*
 * Points the base stream at the mapped bytes in the constructor's body, since `m_file` is built
 * only after the base.
 */
#include "package/FileInputStream.h"

#include "core/Log.h"

namespace particle {

FileInputStream::FileInputStream(const std::string& path, Endian endian) : m_file(path) {
    Set(m_file.GetBytes().data(), static_cast<int>(m_file.GetBytes().size()), endian);
    if (m_file.WasOpened())
        engine::logDebug("file1 = {},", path);
    else
        engine::logWarning("file2 = {},", path);
}

}  // namespace particle
