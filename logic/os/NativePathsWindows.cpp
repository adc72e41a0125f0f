// Windows: paths as UTF-16, and folders made in the user's own folders.
#include "NativePaths.h"

#include <QDir>
#include <QFileInfo>

namespace ravelkit {

QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdWString(path.wstring());
}

std::filesystem::path FromQString(const QString& path) {
    return {path.toStdWString()};
}

// The local application-data folder is the user's own already, and a folder made in it
// inherits that.
void MakeOwnerOnlyFolder(const std::filesystem::path& folder) {
    const QString path = ToQString(folder);
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(path);
    }
}

}  // namespace ravelkit
