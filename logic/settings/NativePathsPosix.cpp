// POSIX: paths as the file system's bytes, and folders made with POSIX modes.
#include "NativePaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ravelkit {

QString ToQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::filesystem::path FromQString(const QString& path) {
    return {QFile::encodeName(path).toStdString()};
}

// The parents with the usual modes, the folder itself for its owner only.
void MakeOwnerOnlyFolder(const std::filesystem::path& folder) {
    const QString path = ToQString(folder);
    if (QFileInfo::exists(path)) {
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace ravelkit
