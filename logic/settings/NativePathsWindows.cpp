// Windows: paths as UTF-16, and folders made for their owner alone.
#include "NativePaths.h"

#include <QDir>
#include <QFileInfo>

#include "OwnerOnlySecurityWindows.h"

namespace ravelkit {

QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdWString(path.wstring());
}

std::filesystem::path FromQString(const QString& path) {
    return {path.toStdWString()};
}

// The parents as Windows makes them; the folder itself with an access list for the current
// user alone, given as it is made, and passed on to the files made in it.
void MakeOwnerOnlyFolder(const std::filesystem::path& folder) {
    const QString path = ToQString(folder);
    if (QFileInfo::exists(path)) {
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::optional<OwnerOnlySecurity> security = OwnerOnlySecurity::ForCurrentUser(OwnerOnlySecurity::Object::Folder);
    if (security) {
        CreateDirectoryW(folder.c_str(), security->Attributes());
    }
}

}  // namespace ravelkit
