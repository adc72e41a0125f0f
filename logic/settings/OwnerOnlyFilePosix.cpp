// POSIX: the file replaced through QSaveFile, made mode 0600 before it is written.
#include "OwnerOnlyFile.h"

#include <QSaveFile>

#include "NativePaths.h"

namespace ravelkit {

// QSaveFile writes a temporary file beside the target (so that the rename stays on one
// file system), brings it to disk and renames it over the target; its direct-write
// fallback writes a writable file in a read-only folder in place. Unbuffered, so that a
// failing write is seen at the write and not lost in the flush at the commit.
//
// The mode is set on the temporary file before a byte is written, and kept by the rename.
// Where it cannot be set (a FAT memory stick, a file of another owner written in place)
// the account is written all the same: losing it would be worse, and such a file's
// readers are not ours to choose.
bool ReplaceOwnerOnlyFile(const std::filesystem::path& path, std::string_view bytes) {
    QSaveFile file(ToQString(path));
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    static_cast<void>(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        file.cancelWriting();
        return false;  // the temporary file goes with `file`
    }
    return file.commit();
}

void RemoveLeftoverTemporaryFiles(const std::filesystem::path&) {}

}  // namespace ravelkit
